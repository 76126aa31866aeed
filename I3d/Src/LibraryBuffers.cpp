// The device side of the model library's own bindings (gi/Render/DynBuf.h): the library keeps
// which pair it bound; its buffers are the kernel's records.
#include "I3d/Src/Kernel.h"

int I3dLibBindStream(const I3dVertexBuffer* vb) {
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev || !vb || !vb->buffer) return -1;
    return SUCCEEDED(dev->SetVertexShader(vb->fvf)) &&
                   SUCCEEDED(dev->SetStreamSource(0, vb->buffer, (UINT)vb->stride))
               ? 0
               : -1;
}

int I3dLibBindIndices(const I3dIndexBuffer* ib, int32_t baseVertex) {
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev || !ib || !ib->buffer || baseVertex < 0) return -1;
    return SUCCEEDED(dev->SetIndices(ib->buffer, (UINT)baseVertex)) ? 0 : -1;
}

int I3dLibDrawIndexed(D3DPRIMITIVETYPE type, int32_t vertices, int32_t startIndex,
                      int32_t primitives) {
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev || vertices < 1 || startIndex < 0 || primitives < 1) return -1;
    return SUCCEEDED(dev->DrawIndexedPrimitive(type, 0, (UINT)vertices, (UINT)startIndex,
                                               (UINT)primitives))
               ? 0
               : -1;
}
