#include "render/platform/shader_program.hpp"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace render {

namespace {

// The compiler's or linker's log of a shader or program, through its own pair of getters.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(const std::string& label, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw std::runtime_error(label + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
}

void ShaderProgram::build(const std::string& label, const std::string& vertexSource,
                          const std::string& fragmentSource) {
    GLuint vs = compile(label, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        throw std::runtime_error(
            label + " program: " + infoLog(m_program, glGetProgramiv, glGetProgramInfoLog));
    }
}

GLint ShaderProgram::uniform(const char* name) {
    auto it = m_uniforms.find(std::string_view(name));
    if (it == m_uniforms.end()) {
        it = m_uniforms.emplace(name, glGetUniformLocation(m_program, name)).first;
    }
    return it->second;
}

}  // namespace render
