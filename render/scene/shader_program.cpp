/*
 * Compiles a vertex and a fragment shader, links them into one GL program and looks up uniform
 * locations by name. A failed compile or link leaves as a std::runtime_error carrying the label
 * and the driver's log. Calls need a current GL context, the destructor's included, and build has
 * to succeed before uniform is asked for a location.
 */
#include "render/scene/shader_program.hpp"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace render {

namespace {

GLuint compile(const std::string& label, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the log a terminated string even when the driver reports a
        // length of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(label + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log.data());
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
    // Attached shaders are only marked for deletion here; GL keeps them until the program lets go
    // of them, so nothing else has to track them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(m_program, length, nullptr, log.data());
        throw std::runtime_error(label + " program: " + log.data());
    }
}

// A name the program does not use gives -1, which is cached like a real location; glUniform calls
// ignore -1.
GLint ShaderProgram::uniform(const char* name) {
    auto it = m_uniforms.find(std::string_view(name));
    if (it == m_uniforms.end()) {
        it = m_uniforms.emplace(name, glGetUniformLocation(m_program, name)).first;
    }
    return it->second;
}

}  // namespace render
