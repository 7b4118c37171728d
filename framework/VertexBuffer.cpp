/*
 * Holds a triangle mesh in up to five buffer objects and draws it through the fixed-function
 * arrays plus one generic attribute. The setters hand their own buffer name and count to Upload,
 * which creates the buffer on first use and refills it afterwards. The stored counts then decide
 * which optional arrays Bind enables and what a draw count of 0 stands for. While bindOnDraw is
 * set, drawing binds first; once it is cleared, the caller must have called Bind, with the program
 * that takes the tangents already current.
 */
#include "VertexBuffer.h"

#include <initializer_list>
#include <stdexcept>

VertexBuffer::VertexBuffer()
    : vertexBuffer(0), normalBuffer(0), texCoordBuffer(0), tangentBuffer(0), indexBuffer(0),
      numVertices(0), numNormals(0), numTexCoords(0), numTangents(0), numIndices(0),
      bindOnDraw(true)
{
}

VertexBuffer::~VertexBuffer()
{
    // Names still 0 belong to arrays that were not filled; glIsBuffer is false for 0, so they are
    // passed over.
    for (GLuint name : {vertexBuffer, normalBuffer, texCoordBuffer, tangentBuffer, indexBuffer}) {
        if (glIsBuffer(name))
            glDeleteBuffers(1, &name);
    }
}

void VertexBuffer::Upload(GLuint& name, int& storedCount, GLenum target, int count,
                          GLsizeiptr elementSize, const void* data, GLenum usage)
{
    // The name is a reference to the member, so a new name is stored there and the next upload
    // reuses it.
    if (!glIsBuffer(name))
        glGenBuffers(1, &name);
    glBindBuffer(target, name);
    // The count is in elements, not floats: 100 positions of 12 bytes make 1200 bytes. OpenGL
    // copies the data, so the caller may free its array on return.
    glBufferData(target, count * elementSize, data, usage);
    storedCount = count;
}

void VertexBuffer::SetVertices(int count, const GLfloat* data, GLenum usage)
{
    Upload(vertexBuffer, numVertices, GL_ARRAY_BUFFER, count, 3 * sizeof(GLfloat), data, usage);
}

void VertexBuffer::SetNormals(int count, const GLfloat* data, GLenum usage)
{
    Upload(normalBuffer, numNormals, GL_ARRAY_BUFFER, count, 3 * sizeof(GLfloat), data, usage);
}

void VertexBuffer::SetTexCoords(int count, const GLfloat* data, GLenum usage)
{
    Upload(texCoordBuffer, numTexCoords, GL_ARRAY_BUFFER, count, 2 * sizeof(GLfloat), data, usage);
}

void VertexBuffer::SetTangents(int count, const GLfloat* data, GLenum usage)
{
    Upload(tangentBuffer, numTangents, GL_ARRAY_BUFFER, count, 4 * sizeof(GLfloat), data, usage);
}

void VertexBuffer::SetIndices(int count, const GLuint* data, GLenum usage)
{
    Upload(indexBuffer, numIndices, GL_ELEMENT_ARRAY_BUFFER, count, sizeof(GLuint), data, usage);
}

void VertexBuffer::Bind()
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);

    // The pointer calls capture whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
    // each bind must come before its pointer call. The null pointer means offset 0 in that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);

    if (numNormals > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, normalBuffer);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);
    } else {
        // Client state outlasts the draw: left enabled, the array would still read the normals of
        // a mesh bound earlier.
        glDisableClientState(GL_NORMAL_ARRAY);
    }

    if (numTexCoords > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    // Without a current program, or one with no "Tangent" attribute, the location is -1 and
    // the generic attributes are left alone.
    GLint location = program != 0 ? glGetAttribLocation(program, "Tangent") : -1;
    if (location >= 0) {
        if (numTangents > 0) {
            glBindBuffer(GL_ARRAY_BUFFER, tangentBuffer);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(location);
        } else {
            glDisableVertexAttribArray(location);
        }
    }

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void VertexBuffer::DrawArrays(int count)
{
    // Tested before 0 is replaced by the full count, which passes by definition.
    if (count > numVertices)
        throw std::out_of_range("VertexBuffer::DrawArrays - number of vertices exceeded");
    if (count == 0)
        count = numVertices;
    if (bindOnDraw)
        Bind();
    glDrawArrays(GL_TRIANGLES, 0, count);
}

void VertexBuffer::DrawArrays(int first, int count)
{
    if (bindOnDraw)
        Bind();
    glDrawArrays(GL_TRIANGLES, first, count);
}

void VertexBuffer::DrawElements(int count)
{
    DrawElements(0, count);
}

void VertexBuffer::DrawElements(int first, int count)
{
    if (count > numIndices)
        throw std::out_of_range("VertexBuffer::DrawElements - number of indices exceeded");
    if (count == 0)
        count = numIndices;
    if (bindOnDraw)
        Bind();
    // With an index buffer bound, the pointer argument is a byte offset: first = 6 gives 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<GLintptr>(first) * sizeof(GLuint)));
}
