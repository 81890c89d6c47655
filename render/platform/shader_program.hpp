#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.

#include <map>
#include <string>

#include "render/platform/gl.hpp"

namespace render {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; throws std::runtime_error naming `label` and the compiler's log.
    void build(const std::string& label, const std::string& vertexSource,
               const std::string& fragmentSource);
    void use() const { glUseProgram(m_program); }
    // -1 when the program has no such uniform (the compiler may drop unused ones).
    GLint uniform(const char* name);

  private:
    GLuint m_program = 0;
    std::map<std::string, GLint, std::less<>> m_uniforms;  // looked up without a copy of the name
};

}  // namespace render
