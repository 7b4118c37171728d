#pragma once

#include <GL/glew.h>

// One indexed triangle mesh in buffer objects: positions, normals, texture coordinates,
// 4-float tangents (fed to the program's "Tangent" attribute) and 32-bit indices.
class VertexBuffer {
public:
    // Makes no OpenGL call, so it may run before a context exists.
    VertexBuffer();
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    void SetVertices(int count, const GLfloat* data, GLenum usage);
    void SetNormals(int count, const GLfloat* data, GLenum usage);
    void SetTexCoords(int count, const GLfloat* data, GLenum usage);
    void SetTangents(int count, const GLfloat* data, GLenum usage);
    void SetIndices(int count, const GLuint* data, GLenum usage);
    void SetBindOnDraw(bool flag) { bindOnDraw = flag; }

    void Bind();
    // A count of 0 draws every vertex.
    void DrawArrays(int count);
    void DrawArrays(int first, int count);
    // A count of 0 draws every index.
    void DrawElements(int count);
    void DrawElements(int first, int count);

private:
    static void Upload(GLuint& name, int& storedCount, GLenum target, int count,
                       GLsizeiptr elementSize, const void* data, GLenum usage);

    GLuint vertexBuffer;
    GLuint normalBuffer;
    GLuint texCoordBuffer;
    GLuint tangentBuffer;
    GLuint indexBuffer;
    int numVertices;
    int numNormals;
    int numTexCoords;
    int numTangents;
    int numIndices;
    bool bindOnDraw;
};
