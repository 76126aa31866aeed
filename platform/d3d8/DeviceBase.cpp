// Direct3D 8's device semantics without output (see DeviceBase.h).
// Sections: back-buffer surface; construction; cooperative level and reset; queries; resources that
// later layers supply; lights; frames; states; drawing; buffers; test hooks.
#include "platform/d3d8/DeviceBase.h"

#include "platform/PlatLog.h"
#include "platform/d3d8/Buffers.h"
#include "platform/d3d8/Texture.h"

#include <cstring>

// ---- back-buffer surface ----

ULONG D3dBackBufferSurface::AddRef() {
    // The surface is built into the device, so each surface reference also holds one device
    // reference; the device cannot be deleted while a caller still holds the surface.
    ++m_refs;
    m_device->AddRef();
    return m_refs;
}

ULONG D3dBackBufferSurface::Release() {
    // An extra Release at zero returns without touching the device, so it never drops a device
    // reference this surface did not take.
    if (m_refs == 0) return 0;
    ULONG left = --m_refs;
    // Dropping the last reference while locked unlocks first and frees the copied pixels; this
    // must come before the device Release, which may destroy this object.
    if (left == 0 && m_locked) UnlockRect();
    m_device->Release(); // may free the device and this surface with it: nothing follows
    return left;
}

HRESULT D3dBackBufferSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    UINT w = 0, h = 0;
    // Dimensions are read from the device's present parameters each time, so after a Reset with a
    // new size the description follows it.
    m_device->BackBufferSize(&w, &h);
    *desc = {};
    desc->Format = m_device->PresentParams().BackBufferFormat;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = D3DUSAGE_RENDERTARGET;
    desc->Pool = D3DPOOL_DEFAULT;
    // Size is always counted at 4 bytes per pixel, whatever the format: 640x480 gives 1228800.
    desc->Size = w * h * 4;
    desc->Width = w;
    desc->Height = h;
    return D3D_OK;
}

// Only one lock at a time: m_locked stays set until UnlockRect, so a second LockRect fails even
// with a disjoint rect.
HRESULT D3dBackBufferSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (!locked || m_locked) return D3DERR_INVALIDCALL;
    // Direct3D refuses to lock a back buffer not created lockable; so do we, so that a caller
    // that forgets the flag fails here as it would there.
    if (!(m_device->PresentParams().Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER))
        return D3DERR_INVALIDCALL;
    UINT w = 0, h = 0;
    m_device->BackBufferSize(&w, &h);
    // A null rect locks the whole back buffer. right and bottom are exclusive.
    RECT r = rect ? *rect : RECT{0, 0, (int32_t)w, (int32_t)h};
    // The rect must lie inside the buffer and be non-empty: {0,0,w,h} passes, while left == right
    // or a right edge past w is refused.
    if (r.left < 0 || r.top < 0 || r.right > (int32_t)w || r.bottom > (int32_t)h ||
        r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // Pitch spans only the locked rect, not the whole buffer: locking {10,0,20,5} gives pitch 40
    // and a 200-byte copy.
    int32_t pitch = (r.right - r.left) * 4;
    m_pixels.assign((size_t)pitch * (size_t)(r.bottom - r.top), 0);
    // The copy starts zeroed and is then filled by the device's ReadBackBuffer. pBits points into
    // m_pixels, which is valid only until UnlockRect.
    m_device->ReadBackBuffer(r, m_pixels.data(), pitch);
    locked->Pitch = pitch;
    locked->pBits = m_pixels.data();
    m_locked = true;
    return D3D_OK;
}

// What a caller writes into a locked back buffer is not shown: no caller of this system writes.
HRESULT D3dBackBufferSurface::UnlockRect() {
    // Unlocking releases the pixel memory entirely with shrink_to_fit, so an unlocked surface
    // holds no copy and any pBits handed out is now dangling.
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    return D3D_OK;
}

// ---- construction ----

D3dDeviceBase::D3dDeviceBase(IDirect3D8* d3d, const D3DPRESENT_PARAMETERS& params,
                             DWORD behaviorFlags)
    : m_d3d(d3d), m_params(params), m_behavior(behaviorFlags), m_backBuffer(this),
      m_autoDepth(this) {
    // The device keeps a reference on its IDirect3D8 for its whole life, released in the
    // destructor. GetDirect3D, GetDeviceCaps and GetDisplayMode depend on it.
    if (m_d3d) m_d3d->AddRef();
    std::memset(m_renderStates, 0, sizeof m_renderStates);
    std::memset(m_stageStates, 0, sizeof m_stageStates);
    // ResetStates fills in the defaults over the zeroed arrays. It also runs SetStreamSource and
    // SetIndices with null, so nothing stays bound from before.
    ResetStates();
}

D3dDeviceBase::~D3dDeviceBase() {
    // Each stage's texture reference is dropped and the slot cleared, before the stream and index
    // bindings are released in the same way.
    for (IDirect3DBaseTexture8*& t : m_textures) {
        if (t) t->Release();
        t = nullptr;
    }
    // Calls made inside a destructor resolve to this class's versions, so the base unbinding runs
    // here.
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    if (m_d3d) m_d3d->Release();
}

ULONG D3dDeviceBase::AddRef() {
    return ++m_refs;
}

// Deletes at zero. Surfaces forward their releases here, so the last surface Release can destroy
// the device.
ULONG D3dDeviceBase::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

bool D3dDeviceBase::HasDepth() const {
    // A depth buffer counts only when auto depth-stencil is enabled and its format is known.
    return m_params.EnableAutoDepthStencil && m_params.AutoDepthStencilFormat != D3DFMT_UNKNOWN;
}

bool D3dDeviceBase::HasStencil() const {
    if (!HasDepth()) return false;
    D3DFORMAT f = m_params.AutoDepthStencilFormat;
    // Only these three formats carry stencil: D3DFMT_D16 gives HasDepth true but HasStencil false.
    return f == D3DFMT_D24S8 || f == D3DFMT_D15S1 || f == D3DFMT_D24X4S4;
}

void D3dDeviceBase::BackBufferSize(UINT* width, UINT* height) {
    *width = m_params.BackBufferWidth;
    *height = m_params.BackBufferHeight;
}

void D3dDeviceBase::ReadBackBuffer(const RECT& rect, uint8_t* out, int32_t pitch) {
    // The base version writes zeros for each row of the rect, (right-left)*4 bytes per row,
    // stepping by the caller's pitch.
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        std::memset(out + (size_t)(y - rect.top) * (size_t)pitch, 0,
                    (size_t)(rect.right - rect.left) * 4);
}

// Direct3D 8's documented defaults, for every state the layer keeps.
void D3dDeviceBase::ResetStates() {
    // Called from the constructor and from Reset; the array is cleared first, so every state not
    // named below defaults to zero.
    DWORD* rs = m_renderStates;
    std::memset(m_renderStates, 0, sizeof m_renderStates);
    // Depth testing starts on only when the present parameters supply a depth buffer.
    rs[D3DRS_ZENABLE] = HasDepth() ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Float-valued states are stored as their bit pattern, so GetRenderState returns the same
    // DWORD a caller would pass to SetRenderState.
    rs[D3DRS_FOGSTART] = D3dFloatBits(0.0f);
    rs[D3DRS_FOGEND] = D3dFloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = D3dFloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_AMBIENT] = 0;
    rs[D3DRS_FOGVERTEXMODE] = D3DFOG_NONE;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    // Software vertex processing starts on only if the device was created with that behavior flag.
    rs[D3DRS_SOFTWAREVERTEXPROCESSING] =
        (m_behavior & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? 1u : 0u;
    rs[D3DRS_POINTSIZE] = D3dFloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = D3dFloatBits(0.0f);
    rs[D3DRS_POINTSCALE_A] = D3dFloatBits(1.0f);
    rs[D3DRS_POINTSCALE_B] = D3dFloatBits(0.0f);
    rs[D3DRS_POINTSCALE_C] = D3dFloatBits(0.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_PATCHSEGMENTS] = D3dFloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MAX] = D3dFloatBits(64.0f);
    // 0x0F sets all four channel bits, so red, green, blue and alpha are all written.
    rs[D3DRS_COLORWRITEENABLE] = 0x0F;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_POSITIONORDER] = 3; // cubic
    rs[D3DRS_NORMALORDER] = 1;   // linear

    // Stage 0 modulates the texture with the current colour and selects texture alpha. Every later
    // stage is disabled, and each stage reads the texture coordinate set of its own number.
    for (DWORD s = 0; s < D3D_MAX_TEXTURE_STAGES; ++s) {
        DWORD* ts = m_stageStates[s];
        std::memset(ts, 0, sizeof m_stageStates[s]);
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = s;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ts[D3DTSS_MAXANISOTROPY] = 1;
        ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        // A reset also drops every bound texture, releasing the reference SetTexture took.
        if (m_textures[s]) m_textures[s]->Release();
        m_textures[s] = nullptr;
    }

    // Every transform slot, covering world, view, projection and the eight texture transforms,
    // becomes identity: elements 0, 5, 10 and 15 are the diagonal of the 4x4.
    for (D3DMATRIX& m : m_transforms) {
        m = {};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    }
    // A reset renders into the back buffer again (nothing else can be held across one).
    m_autoDepthBound = true;
    UINT w = 0, h = 0;
    BackBufferSize(&w, &h);
    // The viewport covers the full back buffer at depth 0..1. Reset installs the new parameters
    // before calling this, so the viewport uses the new size.
    m_viewport = {0, 0, w, h, 0.0f, 1.0f};
    m_material = {};
    m_lights.clear(); // a reset device has no lights
    m_fvf = 0;
    // A reset unbinds the buffers, as Direct3D's does.
    D3dDeviceBase::SetStreamSource(0, nullptr, 0);
    // Both unbinding calls are qualified, so they reach the base versions without virtual
    // dispatch, whether from the constructor or from Reset.
    D3dDeviceBase::SetIndices(nullptr, 0);
}

// ---- cooperative level and reset ----

void D3dDeviceBase::TestLoseDevice() {
    // Only a working device becomes lost; one already Lost or NotReset keeps its state.
    if (m_coop == Coop::Ok) m_coop = Coop::Lost;
}

// With the flag set, the device stays Lost: TestCooperativeLevel keeps answering DEVICELOST
// instead of moving on to NotReset.
void D3dDeviceBase::TestKeepLost(bool on) {
    m_keepLost = on;
    if (on && m_coop == Coop::Ok) m_coop = Coop::Lost;
}

// The states run Ok, then Lost (through the test hooks), then NotReset, then Ok after a successful
// Reset. The first query after a loss reports DEVICELOST and advances, so the next query reports
// DEVICENOTRESET.
HRESULT D3dDeviceBase::TestCooperativeLevel() {
    switch (m_coop) {
        case Coop::Ok: return D3D_OK;
        case Coop::Lost:
            if (!m_keepLost) m_coop = Coop::NotReset;
            return D3DERR_DEVICELOST;
        case Coop::NotReset: return D3DERR_DEVICENOTRESET;
    }
    // Reached only for a value outside the three states.
    return D3D_OK;
}

// The base accepts any parameters. Reset calls this after swapping in the new ones, and a failure
// here puts the old ones back.
HRESULT D3dDeviceBase::OnReset(const D3DPRESENT_PARAMETERS&) {
    return D3D_OK;
}

// As in Direct3D, a failed Reset leaves the device waiting for another.
HRESULT D3dDeviceBase::Reset(D3DPRESENT_PARAMETERS* params) {
    if (!params) return D3DERR_INVALIDCALL;
    // While Lost, Reset fails with no change of state; the caller must first see
    // TestCooperativeLevel report DEVICENOTRESET.
    if (m_coop == Coop::Lost) return D3DERR_DEVICELOST;
    // Counts live default-pool resources plus outside references to the back buffer and depth
    // surface. One texture and one held back buffer give 2, and any count above zero blocks the
    // Reset, even from Ok.
    const int held =
        m_defaultPoolLive + (int)m_backBuffer.ExternalRefs() + (int)m_autoDepth.ExternalRefs();
    if (held > 0) {
        PlatLogf(PLAT_LOG_RENDER, "D3d8: Reset refused: %i default-pool resource(s) still held\n",
                 held);
        m_coop = Coop::NotReset;
        return D3DERR_INVALIDCALL;
    }
    // Each forced failure uses up one from the count and reports DEVICELOST, leaving the device
    // waiting in NotReset.
    if (m_failResets > 0) {
        --m_failResets;
        m_coop = Coop::NotReset;
        return D3DERR_DEVICELOST;
    }
    // The old parameters are kept so a failing OnReset leaves the device as it was.
    D3DPRESENT_PARAMETERS old = m_params;
    m_params = *params;
    HRESULT hr = OnReset(m_params);
    if (FAILED(hr)) {
        m_params = old;
        m_coop = Coop::NotReset;
        return hr;
    }
    // A successful reset ends any open scene and restores every default under the new parameters.
    m_inScene = false;
    ResetStates();
    m_coop = Coop::Ok;
    return D3D_OK;
}

HRESULT D3dDeviceBase::Present(const RECT*, const RECT*, HWND, const void*) {
    // Only a working device presents. m_presented records the outcome, and BeginScene clears it
    // again.
    m_presented = m_coop == Coop::Ok;
    return m_presented ? D3D_OK : D3DERR_DEVICELOST;
}

// ---- queries ----

HRESULT D3dDeviceBase::GetDirect3D(IDirect3D8** d3d) {
    // The caller receives an added reference and must release it.
    if (!d3d || !m_d3d) return D3DERR_INVALIDCALL;
    m_d3d->AddRef();
    *d3d = m_d3d;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps || !m_d3d) return D3DERR_INVALIDCALL;
    // Caps always come from the default adapter's HAL device, whatever the creation arguments
    // were.
    return m_d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
}

HRESULT D3dDeviceBase::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode || !m_d3d) return D3DERR_INVALIDCALL;
    return m_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, mode);
}

HRESULT D3dDeviceBase::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
    // A BackBufferCount of 0 counts as one buffer. Every valid index returns the same surface and
    // adds a reference to it, which also references the device.
    if (!surface || index >= (m_params.BackBufferCount ? m_params.BackBufferCount : 1))
        return D3DERR_INVALIDCALL;
    m_backBuffer.AddRef();
    *surface = &m_backBuffer;
    return D3D_OK;
}

// ---- resources that later layers supply ----

HRESULT D3dDeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                     D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    *texture = D3dTexture::Create(this, width, height, levels, usage, format, pool, &hr);
    return hr;
}

HRESULT D3dDeviceBase::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                                         D3DPOOL pool, IDirect3DCubeTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    *texture = D3dCubeTexture::Create(this, edge, levels, usage, format, pool, &hr);
    return hr;
}

HRESULT D3dDeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                          IDirect3DVertexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    *buffer = D3dVertexBuffer::Create(this, length, usage, fvf, pool, &hr);
    return hr;
}

HRESULT D3dDeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                         IDirect3DIndexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    *buffer = D3dIndexBuffer::Create(this, length, usage, format, pool, &hr);
    return hr;
}

// Lock and unlock notices are no-ops in the base.
void D3dDeviceBase::NoteBufferLock(bool, UINT, UINT, DWORD) {}

void D3dDeviceBase::NoteBufferUnlock(bool) {}

// ---- lights ----

HRESULT D3dDeviceBase::SetLight(DWORD index, const D3DLIGHT8* light) {
    // kLightIndexLimit bounds how far the light table can grow. The type must lie between point
    // and directional.
    if (!light || index >= kLightIndexLimit) return D3DERR_INVALIDCALL;
    if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // Growing fills new slots as unset: SetLight(5) on an empty table makes 6 slots, and
    // GetLight(2) then fails.
    if (index >= m_lights.size()) m_lights.resize(index + 1, D3dLightSlot{});
    m_lights[index].light = *light;
    m_lights[index].set = true;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetLight(DWORD index, D3DLIGHT8* light) {
    // An index inside the table but never set or enabled is refused as well.
    if (!light || index >= m_lights.size() || !m_lights[index].set) return D3DERR_INVALIDCALL;
    *light = m_lights[index].light;
    return D3D_OK;
}

// As Direct3D does, enabling an index never set makes a white directional light along +z.
HRESULT D3dDeviceBase::LightEnable(DWORD index, BOOL enable) {
    if (index >= kLightIndexLimit) return D3DERR_INVALIDCALL;
    // This grows the table just as SetLight does. Disabling an unset index also creates the
    // default light and marks it set.
    if (index >= m_lights.size()) m_lights.resize(index + 1, D3dLightSlot{});
    D3dLightSlot& slot = m_lights[index];
    if (!slot.set) {
        slot.light = D3DLIGHT8{};
        slot.light.Type = D3DLIGHT_DIRECTIONAL;
        slot.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        slot.light.Direction = {0.0f, 0.0f, 1.0f};
        slot.set = true;
    }
    // Only the enabled flag changes here, and SetLight never touches it, so a later SetLight keeps
    // a light on or off.
    slot.enabled = enable != 0;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetLightEnable(DWORD index, BOOL* enable) {
    if (!enable || index >= m_lights.size() || !m_lights[index].set) return D3DERR_INVALIDCALL;
    *enable = m_lights[index].enabled ? 1 : 0;
    return D3D_OK;
}

// ---- frames ----

HRESULT D3dDeviceBase::BeginScene() {
    // Scenes do not nest: BeginScene is refused until EndScene has closed the previous one.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    m_presented = false;
    return D3D_OK;
}

HRESULT D3dDeviceBase::EndScene() {
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HRESULT D3dDeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR, float z,
                             DWORD) {
    // Clear only validates. A count without rects, or any flag bit outside target, z-buffer and
    // stencil, is refused.
    if (count && !rects) return D3DERR_INVALIDCALL;
    if (flags & ~(DWORD)(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && !DepthBound()) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !StencilBound()) return D3DERR_INVALIDCALL;
    // A NaN z fails this range test because comparisons with NaN are false.
    if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// ---- states ----

D3DMATRIX* D3dDeviceBase::TransformSlot(D3DTRANSFORMSTATETYPE type) {
    // World maps to slot 0, view to 1, projection to 2, and texture stages to 3..10, so
    // D3DTS_TEXTURE2 lands in slot 5. Any other type yields null and is refused.
    if (type == D3DTS_WORLD) return &m_transforms[0];
    if (type == D3DTS_VIEW) return &m_transforms[1];
    if (type == D3DTS_PROJECTION) return &m_transforms[2];
    if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7)
        return &m_transforms[3 + (type - D3DTS_TEXTURE0)];
    return nullptr;
}

HRESULT D3dDeviceBase::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(type);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *slot = *matrix;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(type);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

// Like Direct3D, a viewport must lie inside the render target.
HRESULT D3dDeviceBase::SetViewport(const D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    UINT w = 0, h = 0;
    TargetSize(&w, &h);
    const D3DVIEWPORT8& v = *viewport;
    // The sums are taken in 64 bits so they cannot wrap: X=0xFFFFFFFF with Width=2 gives
    // 0x100000001, which exceeds w instead of wrapping to 1.
    if ((uint64_t)v.X + v.Width > w || (uint64_t)v.Y + v.Height > h) return D3DERR_INVALIDCALL;
    // Also requires 0 <= MinZ <= MaxZ <= 1; a NaN in either bound fails.
    if (!(v.MinZ >= 0.0f && v.MaxZ <= 1.0f && v.MinZ <= v.MaxZ)) return D3DERR_INVALIDCALL;
    m_viewport = v;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetMaterial(const D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    m_material = *material;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetMaterial(D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = m_material;
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Any in-range state takes any value, stored verbatim without checking.
    if (state >= D3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    m_renderStates[state] = value;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= D3D_RENDERSTATE_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                            DWORD value) {
    if (stage >= D3D_MAX_TEXTURE_STAGES || type >= D3D_STAGESTATE_COUNT) return D3DERR_INVALIDCALL;
    m_stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                            DWORD* value) {
    if (stage >= D3D_MAX_TEXTURE_STAGES || type >= D3D_STAGESTATE_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_stageStates[stage][type];
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= D3D_MAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
    // AddRef before Release, so rebinding the texture already bound never lets its count reach
    // zero in between.
    if (texture) texture->AddRef();
    if (m_textures[stage]) m_textures[stage]->Release();
    m_textures[stage] = texture;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (stage >= D3D_MAX_TEXTURE_STAGES || !texture) return D3DERR_INVALIDCALL;
    *texture = m_textures[stage];
    // The caller gets an added reference and must release it.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT D3dDeviceBase::ValidateDevice(DWORD* passes) {
    // Always reports a single pass.
    if (passes) *passes = 1;
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetVertexShader(DWORD fvf) {
    // The value is kept as an FVF code; every stride check below derives from it.
    m_fvf = fvf;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetVertexShader(DWORD* fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = m_fvf;
    return D3D_OK;
}

// ---- drawing ----

UINT D3dDeviceBase::VertexCount(D3DPRIMITIVETYPE type, UINT primCount) {
    // Vertices needed per primitive type: 4 triangles need 12 as a list and 6 as a strip or fan.
    // Zero primitives or an unknown type give 0, which every draw path refuses.
    switch (type) {
        case D3DPT_POINTLIST: return primCount;
        case D3DPT_LINELIST: return primCount * 2;
        case D3DPT_LINESTRIP: return primCount ? primCount + 1 : 0;
        case D3DPT_TRIANGLELIST: return primCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return primCount ? primCount + 2 : 0;
        default: return 0;
    }
}

// Position is 12 or 16 bytes and any other position type gives 0. A normal adds 12, and point
// size, diffuse and specular add 4 each. So XYZ|NORMAL|DIFFUSE|TEX1 is 12+12+4+8 = 36.
UINT D3dDeviceBase::FvfStride(DWORD fvf) {
    UINT bytes;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: bytes = 12; break;
        case D3DFVF_XYZRHW: bytes = 16; break;
        default: return 0;
    }
    if (fvf & D3DFVF_NORMAL) bytes += 12;
    if (fvf & D3DFVF_PSIZE) bytes += 4;
    if (fvf & D3DFVF_DIFFUSE) bytes += 4;
    if (fvf & D3DFVF_SPECULAR) bytes += 4;
    UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (UINT s = 0; s < sets && s < 8; ++s) {
        // Each texture set's 2-bit size code sits at bit 16+2s: code 0 means two floats, 1 three,
        // 2 four, and 3 one.
        switch ((fvf >> (16 + 2 * s)) & 3) {
            case 0: bytes += 8; break;
            case 1: bytes += 12; break;
            case 2: bytes += 16; break;
            default: bytes += 4; break;
        }
    }
    return bytes;
}

HRESULT D3dDeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primCount, const void* vertices,
                                       UINT stride) {
    // The user-pointer draw only validates. The caller's stride may be larger than the FVF size
    // but not smaller.
    if (!vertices || VertexCount(type, primCount) == 0 || FvfStride(m_fvf) == 0 ||
        stride < FvfStride(m_fvf))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// ---- buffers ----

HRESULT D3dDeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    // Only stream 0 exists. The stride is zeroed whenever the buffer is unbound.
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (buffer) buffer->AddRef();
    if (m_stream) m_stream->Release();
    m_stream = buffer;
    m_streamStride = buffer ? stride : 0;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) {
    if (stream != 0 || !buffer || !stride) return D3DERR_INVALIDCALL;
    *buffer = m_stream;
    *stride = m_streamStride;
    if (m_stream) m_stream->AddRef();
    return D3D_OK;
}

HRESULT D3dDeviceBase::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    if (buffer) buffer->AddRef();
    if (m_indices) m_indices->Release();
    m_indices = buffer;
    // The base vertex is stored even when the buffer is null.
    m_baseVertex = baseVertexIndex;
    return D3D_OK;
}

HRESULT D3dDeviceBase::GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertexIndex) {
    if (!buffer || !baseVertexIndex) return D3DERR_INVALIDCALL;
    *buffer = m_indices;
    *baseVertexIndex = m_baseVertex;
    if (m_indices) m_indices->AddRef();
    return D3D_OK;
}

// The bound stream as the layer's own buffer with room for `first` + `count` vertices; null
// when there is none, it is not ours, or it is too short. Sizes are worked in 64 bits so that
// no UINT product can wrap past the check.
static const D3dVertexBuffer* StreamWithRoom(IDirect3DVertexBuffer8* stream, UINT stride,
                                             uint64_t first, uint64_t count) {
    // Only the layer's own buffers have storage to check, so a buffer of any other type counts as
    // missing.
    auto* vb = dynamic_cast<D3dVertexBuffer*>(stream);
    if (!vb || stride == 0) return nullptr;
    // Stride 32, first 10 and count 6 need 512 bytes.
    return (first + count) * stride <= vb->Store().Length() ? vb : nullptr;
}

HRESULT D3dDeviceBase::ResolveDraw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primCount,
                                   DrawSource* out) {
    UINT count = VertexCount(type, primCount);
    UINT need = FvfStride(m_fvf);
    // The bound stride must cover the FVF's vertex size.
    if (count == 0 || need == 0 || m_streamStride < need) return D3DERR_INVALIDCALL;
    const D3dVertexBuffer* vb = StreamWithRoom(m_stream, m_streamStride, startVertex, count);
    if (!vb) return D3DERR_INVALIDCALL;
    *out = DrawSource{vb->Store().Data() + (size_t)startVertex * m_streamStride, m_streamStride,
                      nullptr, 0, count};
    // The source begins at the start vertex and carries no index data.
    return D3D_OK;
}

HRESULT D3dDeviceBase::ResolveIndexedDraw(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                          UINT startIndex, UINT primCount, DrawSource* out) {
    UINT count = VertexCount(type, primCount);
    UINT need = FvfStride(m_fvf);
    // numVertices of 0 is refused as well.
    if (count == 0 || numVertices == 0 || need == 0 || m_streamStride < need)
        return D3DERR_INVALIDCALL;
    // Only the layer's own index buffer is accepted; nothing bound also fails here.
    auto* ib = dynamic_cast<D3dIndexBuffer*>(m_indices);
    if (!ib) return D3DERR_INVALIDCALL;
    const UINT size = ib->IndexSize();
    // Checks in 64 bits that the index range fits: startIndex 3, six indices of 2 bytes need 18
    // bytes.
    if (((uint64_t)startIndex + count) * size > ib->Store().Length()) return D3DERR_INVALIDCALL;
    const D3dVertexBuffer* vb =
        StreamWithRoom(m_stream, m_streamStride, (uint64_t)m_baseVertex + minIndex, numVertices);
    if (!vb) return D3DERR_INVALIDCALL;
    const uint8_t* first = ib->Store().Data() + (size_t)startIndex * size;
    // Every index must fall in [minIndex, minIndex+numVertices-1] before the base vertex is added:
    // minIndex 4 and numVertices 10 allow 4..13.
    const uint64_t last = (uint64_t)minIndex + numVertices - 1;
    for (UINT i = 0; i < count; ++i) {
        uint32_t index;
        if (size == 2) {
            uint16_t v;
            // memcpy reads each index without assuming the buffer is aligned.
            std::memcpy(&v, first + (size_t)i * 2, 2);
            index = v;
        } else {
            std::memcpy(&index, first + (size_t)i * 4, 4);
        }
        if (index < minIndex || index > last) return D3DERR_INVALIDCALL;
    }
    *out = DrawSource{vb->Store().Data() + (size_t)m_baseVertex * m_streamStride, m_streamStride,
                      first, size, count};
    // The vertex pointer sits at the base vertex, not at minIndex, so index values are used as
    // offsets from it.
    return D3D_OK;
}

HRESULT D3dDeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primCount) {
    DrawSource source;
    // Drawing only validates here; the resolved source is discarded.
    return ResolveDraw(type, startVertex, primCount, &source);
}

HRESULT D3dDeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                            UINT startIndex, UINT primCount) {
    DrawSource source;
    return ResolveIndexedDraw(type, minIndex, numVertices, startIndex, primCount, &source);
}

// ---- test hooks ----

void D3dTestLoseDevice(IDirect3DDevice8* device) {
    // Each hook acts only on this layer's devices and ignores any other device.
    if (auto* d = dynamic_cast<D3dDeviceBase*>(device)) d->TestLoseDevice();
}

void D3dTestKeepLost(IDirect3DDevice8* device, int on) {
    if (auto* d = dynamic_cast<D3dDeviceBase*>(device)) d->TestKeepLost(on != 0);
}

void D3dTestFailResets(IDirect3DDevice8* device, int n) {
    if (auto* d = dynamic_cast<D3dDeviceBase*>(device)) d->TestFailResets(n);
}
