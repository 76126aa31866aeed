// The shaders, meshes and models a world class holds for all its instances: made at class set-up
// and given back at class shut-down. Every class gives them back one way here, so that a change
// to how the kernel takes them back reaches all of them.
#pragma once

struct DataDir;
struct MDL3;
struct MeshBuf;
class Shader;

// Drops the class's reference to the shader, if it holds one, and sets it to null.
void WorldClassShaderRelease(Shader** shader);
// Destroys and deletes the mesh, if there is one, and sets it to null.
void WorldClassMeshFree(MeshBuf** mesh);
// The model `file` of the class's data folder with its textures; null when the folder has no
// such file or the reader refuses it (a missing file gets a warning line, a refused one has had
// the reader's).
MDL3* WorldClassModelLoad(const DataDir* folder, const char* file);
// Frees the model's textures and releases it, if there is one, and sets it to null.
void WorldClassModelFree(MDL3** model);
