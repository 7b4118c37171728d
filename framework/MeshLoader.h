#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>

class VertexBuffer;

// Reads a triangle mesh from an ASCII PLY file, computes a tangent frame per vertex when the
// mesh has texture coordinates, and uploads it all into a VertexBuffer. The arrays live only
// during a load: between loads both counts are 0 and every array is null.
//
// Accepted subset: "ply", "format ascii 1.0", an "element vertex N" whose properties come in the
// order x y z [nx ny nz [s t]] (more are ignored), an "element face N" of triangles, and
// "end_header", then one vertex per line and one face per line.
class MeshLoader {
public:
    MeshLoader();
    ~MeshLoader();
    MeshLoader(const MeshLoader&) = delete;
    MeshLoader& operator=(const MeshLoader&) = delete;

    // Fills buffer, or a new VertexBuffer (then the caller's) when buffer is null, and returns it.
    // The file is found through DataFolders.
    VertexBuffer* Load(const std::string& filename, VertexBuffer* buffer);
    // The name test Load makes first: ".ply" must occur in the name, in lower case.
    static void CheckFileName(const std::string& filename);
    // Parses the file, opened by the name as it is, into the counts and arrays; needs no OpenGL. A failure throws and leaves
    // the loader idle.
    void LoadPly(const char* filename);
    // Computes tangents when there are texture coordinates, uploads every array, frees them.
    void FillBuffer();
    // Fills the tangents (allocating them if needed) from positions, normals, texture
    // coordinates and indices. Does nothing for a mesh without texture coordinates.
    void CalcTangents();

    // What the last LoadPly read, until FillBuffer frees it (null when absent).
    int GetNumVertices() const { return numVertices; }
    int GetNumTriangles() const { return numTriangles; }
    const GLfloat* GetVertices() const { return vertices.get(); }
    const GLfloat* GetNormals() const { return normals.get(); }
    const GLfloat* GetTexCoords() const { return texCoords.get(); }
    const GLfloat* GetTangents() const { return tangents.get(); }
    const GLuint* GetIndices() const { return indices.get(); }

private:
    void Release();

    int numVertices;
    int numTriangles;
    std::unique_ptr<GLfloat[]> vertices;
    std::unique_ptr<GLfloat[]> normals;
    std::unique_ptr<GLfloat[]> texCoords;
    std::unique_ptr<GLfloat[]> tangents;
    std::unique_ptr<GLuint[]> indices;
    VertexBuffer* buffer;
};
