// Giving back the world classes' class-wide shaders, meshes and models.
#include "world/ClassObjects.h"

#include "I3d/Mdl3.h"
#include "I3d/MeshBuf.h"
#include "I3d/Shader.h"
#include "engine/DataDir.h"

void WorldClassShaderRelease(Shader** shader) {
    // The pointer is cleared in every case, so a second call does nothing.
    if (*shader) SharedObjRelease(*shader);
    *shader = nullptr;
}

void WorldClassMeshFree(MeshBuf** mesh) {
    // The mesh's contents are destroyed before the object is deleted.
    if (*mesh) (*mesh)->Destroy();
    delete *mesh;
    *mesh = nullptr;
}

MDL3* WorldClassModelLoad(const DataDir* folder, const char* file) {
    char path[1024];
    // Any result but 1 returns null before the model reader is called.
    if (DataDirFile(folder, file, path, sizeof path) != 1) return nullptr;
    MDL3* model = Mdl3LoadOrWarn(path, 1);
    if (model) Mdl3LoadTextures(model, path);
    return model;
}

void WorldClassModelFree(MDL3** model) {
    if (!*model) return;
    // The textures are freed before the model is released.
    Mdl3FreeTextures(*model);
    Mdl3Release(*model);
    *model = nullptr;
}
