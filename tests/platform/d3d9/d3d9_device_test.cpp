// The Direct3D 9 stand-in's object and device life: adapters and modes, creation faults, capabilities,
// scripted device loss and reset, locking rules, swap chains, presentation, the resource query, the
// module and the GDI snapshot stand-in.
#include "d3d9_test_support.h"

#include "platform/d3d9/gdi.h"

#include <SDL.h>

namespace D3D9Test {
namespace {

using D3D9DeviceTest = DeviceFixture;

// The adapter questions go to d3d, not to a device. The capabilities are read twice, before and
// after two Controls() switches are set, which shows that GetDeviceCaps looks at the switches on
// each call.
TEST_F(D3D9DeviceTest, AdapterAnswersIdentifierModesAndCaps)
{
    ASSERT_GE(d3d->GetAdapterCount(), 1u);
    AdapterIdentifier id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), RESULT_OK);
    EXPECT_STRNE(id.DeviceName, "");
    EXPECT_NE(d3d->GetAdapterMonitor(0), 0u);
    // An unknown adapter has no error code to return here, so the monitor handle is 0, while
    // GetAdapterIdentifier refuses the same ordinal with ERR_INVALID_CALL.
    EXPECT_EQ(d3d->GetAdapterMonitor(99), 0u);
    EXPECT_EQ(d3d->GetAdapterIdentifier(99, 0, &id), ERR_INVALID_CALL);
    std::uint32_t modes = d3d->GetAdapterModeCount(0, FMT_X8R8G8B8);
    ASSERT_GE(modes, 1u);
    DisplayModeDesc m;
    ASSERT_EQ(d3d->EnumAdapterModes(0, FMT_X8R8G8B8, 0, &m), RESULT_OK);
    EXPECT_GT(m.Width, 0u);
    // Mode indices start at 0, so the count itself is the first index past the end.
    EXPECT_EQ(d3d->EnumAdapterModes(0, FMT_X8R8G8B8, modes, &m), ERR_INVALID_CALL);
    // A display mode carries no alpha channel, so the format with alpha lists no modes at all.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, FMT_A8R8G8B8), 0u);

    Caps caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, DEVTYPE_HAL, &caps), RESULT_OK);
    EXPECT_TRUE(caps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.PresentationIntervals & PRESENT_INTERVAL_ONE);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    // Both bits clear means textures of any size are allowed; pow2Only below turns the first bit
    // on.
    EXPECT_EQ(caps.TextureCaps & (PTEXTURECAPS_POW2 | PTEXTURECAPS_NONPOW2CONDITIONAL), 0u);
    Controls().noVSync = true;
    Controls().pow2Only = true;
    d3d->GetDeviceCaps(0, DEVTYPE_HAL, &caps);
    EXPECT_FALSE(caps.PresentationIntervals & PRESENT_INTERVAL_ONE);
    EXPECT_TRUE(caps.TextureCaps & PTEXTURECAPS_POW2);
}

// With fakeModes set, modeCount decides how many entries of the scripted table are listed. Index 1
// gives the second entry, 1366 x 768 at 75.
TEST_F(D3D9DeviceTest, ScriptedModesReplaceTheDisplays)
{
    Controls().fakeModes = true;
    Controls().modes[0] = {1280, 720, 60, FMT_X8R8G8B8};
    Controls().modes[1] = {1366, 768, 75, FMT_X8R8G8B8};
    Controls().modeCount = 2;
    ASSERT_EQ(d3d->GetAdapterModeCount(0, FMT_X8R8G8B8), 2u);
    DisplayModeDesc m;
    d3d->EnumAdapterModes(0, FMT_X8R8G8B8, 1, &m);
    EXPECT_EQ(m.Width, 1366u);
    EXPECT_EQ(m.RefreshRate, 75u);
}

// The two faults cover the HAL device with hardware and with software vertex processing. The
// reference device is created while both are still set, so a caller falling back step by step ends
// there.
TEST_F(D3D9DeviceTest, CreationFaultsFailTheChosenCombination)
{
    Controls().failHardwareDevice = true;
    Controls().failSoftwareHal = true;
    // A copy, because creation takes the parameters through a pointer and the fixture's pp should
    // stay as it was.
    PresentParameters p = pp;
    Device* d = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, DEVTYPE_HAL, 0, CREATE_HARDWARE_VERTEXPROCESSING, &p, &d),
              ERR_NOT_AVAILABLE);
    EXPECT_EQ(d3d->CreateDevice(0, DEVTYPE_HAL, 0, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &d),
              ERR_NOT_AVAILABLE);
    EXPECT_EQ(d, nullptr);
    ASSERT_EQ(d3d->CreateDevice(0, DEVTYPE_REF, 0, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &d), RESULT_OK);
    EXPECT_EQ(Controls().lastDeviceType, DEVTYPE_REF);
    d->Release();
    // Without a size and without a window there is nothing to size the back buffer by.
    ResetControls();
    PresentParameters none;
    EXPECT_EQ(d3d->CreateDevice(0, DEVTYPE_HAL, 0, CREATE_SOFTWARE_VERTEXPROCESSING, &none, &d),
              ERR_INVALID_CALL);
    // The faults are cleared and p has already served for a device, so the adapter ordinal 5 is
    // what gets refused.
    EXPECT_EQ(d3d->CreateDevice(5, DEVTYPE_HAL, 0, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &d),
              ERR_INVALID_CALL);
}

// Walks through a whole loss: lost, then ready for a reset, then refused while default-pool
// objects are held, then restored. The target is in the default pool and has to go before the
// reset; the managed texture may stay.
TEST_F(D3D9DeviceTest, LostDeviceNeedsResetAfterDefaultPoolRelease)
{
    Texture* target = nullptr;
    ASSERT_EQ(
        device->CreateTexture(4, 4, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &target, nullptr),
        RESULT_OK);
    Texture* managed = MakeTexture(1, 1, FMT_A8R8G8B8, {0xFFFFFFFFu});
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);

    Controls().cooperativeLevel = ERR_DEVICE_LOST;
    // The poll, the present and the reset that follow all still answer ERR_DEVICE_LOST; the second
    // poll is the first to report ERR_DEVICE_NOT_RESET.
    Controls().lostFramesLeft = 2;
    EXPECT_EQ(device->TestCooperativeLevel(), ERR_DEVICE_LOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), ERR_DEVICE_LOST);
    EXPECT_EQ(device->Reset(&pp), ERR_DEVICE_LOST) << "a lost device cannot be reset yet";
    EXPECT_EQ(device->TestCooperativeLevel(), ERR_DEVICE_NOT_RESET);
    EXPECT_EQ(device->Reset(&pp), ERR_INVALID_CALL) << "the render-target texture is still alive";
    device->SetTexture(0, target); // the device's own binding does not hold a reset back
    // Drops the test's own reference while the texture stays bound to stage 0. The next reset
    // fails for the back buffer, so it is the successful one further down that shows the binding
    // does not count.
    target->Release();
    Surface* back = nullptr;
    device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back);
    EXPECT_EQ(device->Reset(&pp), ERR_INVALID_CALL) << "the back buffer is still held";
    back->Release();

    // Reset takes the new size from pp, so the read-back below has to hold 16 pixels for each of
    // the kHeight rows.
    pp.BackBufferWidth = 16;
    ASSERT_EQ(device->Reset(&pp), RESULT_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), RESULT_OK);
    std::uint32_t v = 0;
    // The state was set to BLEND_SRCALPHA before the loss, so reading BLEND_ONE can only come from
    // the reset.
    device->GetRenderState(RS_SRCBLEND, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(BLEND_ONE)) << "a reset restores the default states";
    EXPECT_EQ(ReadBackBuffer().size(), 16u * kHeight);
    // Managed resources survive.
    LockedRect lr;
    EXPECT_EQ(managed->LockRect(0, &lr, nullptr, 0), RESULT_OK);
    managed->UnlockRect(0);
    managed->Release();
}

TEST_F(D3D9DeviceTest, ScriptedResetFailures)
{
    Controls().cooperativeLevel = ERR_DEVICE_NOT_RESET;
    // Each failing reset uses up one of the two, so the third call succeeds. resetCalls counts the
    // failed calls as well, which makes 3.
    Controls().failingResets = 2;
    EXPECT_EQ(device->Reset(&pp), ERR_DEVICE_LOST);
    EXPECT_EQ(device->Reset(&pp), ERR_DEVICE_LOST);
    EXPECT_EQ(device->Reset(&pp), RESULT_OK);
    EXPECT_EQ(Controls().resetCalls, 3);
    EXPECT_EQ(device->TestCooperativeLevel(), RESULT_OK);
}

TEST_F(D3D9DeviceTest, LockingRules)
{
    Texture* t = nullptr;
    // Zero levels asks for the full mip chain, halving each side down to 1 x 1.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, FMT_A8R8G8B8, POOL_MANAGED, &t, nullptr), RESULT_OK);
    EXPECT_EQ(t->GetLevelCount(), 4u); // 8x4, 4x2, 2x1, 1x1
    LockedRect lr;
    ASSERT_EQ(t->LockRect(2, &lr, nullptr, 0), RESULT_OK);
    // Level 2 is 2 x 1 pixels of 4 bytes, so a row takes 8 bytes.
    EXPECT_EQ(lr.Pitch, 8);
    EXPECT_EQ(t->LockRect(2, &lr, nullptr, 0), ERR_INVALID_CALL) << "already locked";
    EXPECT_EQ(t->UnlockRect(2), RESULT_OK);
    EXPECT_EQ(t->UnlockRect(2), ERR_INVALID_CALL);
    // The levels run from 0 to 3, so 4 is the first one that does not exist.
    EXPECT_EQ(t->LockRect(4, &lr, nullptr, 0), ERR_INVALID_CALL);
    Surface* level = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(1, &level), RESULT_OK);
    SurfaceDesc desc;
    level->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    t->Release(); // the surface keeps its texture alive
    ASSERT_EQ(level->LockRect(&lr, nullptr, 0), RESULT_OK);
    level->UnlockRect();
    level->Release();

    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, 11, POOL_MANAGED, &t, nullptr), ERR_INVALID_CALL);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t, nullptr), ERR_INVALID_CALL);

    VertexBuffer* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, kVertexFvf, POOL_MANAGED, &vb, nullptr), RESULT_OK);
    void* data = nullptr;
    // Offset 24 plus 48 bytes would end at 72 in a buffer of 48. The next lock, 24 plus 24, ends
    // exactly at 48 and is allowed.
    EXPECT_EQ(vb->Lock(24, 48, &data, 0), ERR_INVALID_CALL) << "past the end";
    EXPECT_EQ(vb->Lock(24, 24, &data, 0), RESULT_OK);
    EXPECT_EQ(vb->Unlock(), RESULT_OK);
    EXPECT_EQ(vb->Unlock(), ERR_INVALID_CALL);
    vb->Release();
    IndexBuffer* ib = nullptr;
    // An index buffer takes only index formats, so a colour format is refused.
    EXPECT_EQ(device->CreateIndexBuffer(12, 0, FMT_A8R8G8B8, POOL_MANAGED, &ib, nullptr), ERR_INVALID_CALL);
}

TEST_F(D3D9DeviceTest, AdditionalSwapChainPresentsToItsWindow)
{
    SDL_Window* window = SDL_CreateWindow("second", 0, 0, 6, 4, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    WindowHandle handle = SDL_GetWindowID(window);
    // The back buffer size is left out on purpose: the call fills it in from the 6 x 4 window.
    PresentParameters p;
    p.hDeviceWindow = handle;
    p.Windowed = 1;
    p.BackBufferFormat = FMT_X8R8G8B8;
    SwapChain* chain = nullptr;
    ASSERT_EQ(device->CreateAdditionalSwapChain(&p, &chain), RESULT_OK);
    EXPECT_EQ(p.BackBufferWidth, 6u) << "the size comes from the window's client area";
    Surface* back = nullptr;
    ASSERT_EQ(chain->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, &back), RESULT_OK);
    ASSERT_EQ(device->SetRenderTarget(0, back), RESULT_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(ReadSurface(back)[0], 0xFF00FF00u);
    EXPECT_EQ(chain->Present(nullptr, nullptr, 0, nullptr, 0), RESULT_OK);
    EXPECT_EQ(Controls().presents, 1u);
    Surface* deviceBack = nullptr;
    device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &deviceBack);
    // Makes the device's own back buffer the target again, so that the chain's surface is no
    // longer bound when it is released. The reference from GetBackBuffer is dropped at once, or it
    // would itself hold back the resets below.
    device->SetRenderTarget(0, deviceBack);
    deviceBack->Release();
    EXPECT_EQ(device->Reset(&pp), ERR_INVALID_CALL) << "an additional swap chain is a default-pool object";
    back->Release();
    chain->Release();
    EXPECT_EQ(device->Reset(&pp), RESULT_OK);
    SDL_DestroyWindow(window);
}

TEST_F(D3D9DeviceTest, PresentShowsTheBackBufferOnAnOpenGlWindow)
{
    SDL_Window* window = SDL_CreateWindow("gl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    // The third argument sends this one present to another window than the device's own.
    EXPECT_EQ(device->Present(nullptr, nullptr, SDL_GetWindowID(window), nullptr), RESULT_OK);
    // The device keeps drawing into its own buffer afterwards.
    EXPECT_EQ(ReadBackBuffer()[0], 0xFF0000FFu);
    SDL_DestroyWindow(window);
}

TEST_F(D3D9DeviceTest, ResourceQueryReportsManagedTotals)
{
    // A null result pointer only asks whether the query type is supported; nothing is created.
    ASSERT_EQ(device->CreateQuery(QUERYTYPE_RESOURCEMANAGER, nullptr), RESULT_OK);
    EXPECT_EQ(device->CreateQuery(9, nullptr), ERR_NOT_AVAILABLE);
    Query* q = nullptr;
    ASSERT_EQ(device->CreateQuery(QUERYTYPE_RESOURCEMANAGER, &q), RESULT_OK);
    Texture* t = MakeTexture(2, 2, FMT_A8R8G8B8, {1, 2, 3, 4});
    ResourceManagerInfo info;
    static_assert(sizeof(ResourceManagerInfo) == 352);
    EXPECT_EQ(q->GetData(&info, sizeof(info), GETDATA_FLUSH), RESULT_FALSE) << "not issued";
    // The totals can be read only after the query is issued. The texture was made before that, so
    // it is counted: 2 x 2 pixels of 4 bytes are 16 bytes.
    q->Issue(ISSUE_END);
    ASSERT_EQ(q->GetData(&info, sizeof(info), GETDATA_FLUSH), RESULT_OK);
    EXPECT_EQ(info.stats[RTYPE_TEXTURE].TotalManaged, 1u);
    EXPECT_EQ(info.stats[RTYPE_TEXTURE].TotalBytes, 16u);
    EXPECT_EQ(info.stats[RTYPE_VERTEXBUFFER].TotalManaged, 1u); // the fixture's quad
    t->Release();
    q->Release();
}

TEST(D3D9Module, OpensOnlyTheDirect3DModule)
{
    OffscreenVideo video;
    ResetControls();
    EXPECT_EQ(LoadModule("other.dll"), nullptr);
    // The name matches whatever its case: capitals here, small letters further down.
    ModuleHandle m = LoadModule("D3D9.DLL");
    if (!m)
        GTEST_SKIP() << "no video driver";
    EXPECT_NE(FindModuleFunction(m, "Direct3DCreate9"), nullptr);
    EXPECT_EQ(FindModuleFunction(m, "Direct3DCreate9Ex"), nullptr);
    FreeModule(m);
    Controls().moduleMissing = true;
    EXPECT_EQ(LoadModule("d3d9.dll"), nullptr);
    // Clears moduleMissing, so that the null below answers the argument 31 and the switch does not
    // reach later tests.
    ResetControls();
    EXPECT_EQ(Direct3DCreate(31), nullptr);
}

TEST(D3D9Gdi, StretchBltScalesABitmapOntoTheWindowCanvas)
{
    OffscreenVideo video;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("gdi", 0, 0, 8, 4, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    WindowHandle handle = SDL_GetWindowID(window);
    // The top row is red and green, the bottom row blue and white, with the high byte left at 0.
    const std::uint32_t pixels[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu}; // 2x2
    using namespace Tovik::Gdi;
    EXPECT_EQ(CreateBitmap(2, 2, 1, 24, pixels), nullptr);
    HBitmap bitmap = CreateBitmap(2, 2, 1, 32, pixels);
    ASSERT_NE(bitmap, nullptr);
    HContext dc = GetWindowContext(handle);
    ASSERT_NE(dc, nullptr);
    HContext memory = CreateCompatibleContext(dc);
    // A fresh memory context holds no bitmap, so the previous object is null; selecting that null
    // again later is what frees the bitmap for deletion.
    HObject previous = SelectObject(memory, bitmap);
    EXPECT_EQ(previous, nullptr);
    // Each source pixel becomes a 2 x 2 block on canvas columns 2 to 5. Red fills columns 2 and 3
    // of the top two rows, green columns 4 and 5.
    ASSERT_TRUE(StretchBlt(dc, 2, 0, 4, 4, memory, 0, 0, 2, 2, ROP_SRCCOPY));
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteObject(bitmap)) << "deselected, it can go";
    EXPECT_TRUE(DeleteContext(memory));
    EXPECT_TRUE(ReleaseWindowContext(handle, dc));
    int w = 0, h = 0;
    std::vector<std::uint32_t> canvas = ReadWindowCanvas(handle, &w, &h);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    EXPECT_EQ(canvas[0], 0u);
    // The canvas reads back with the high byte at 0xFF where the blit wrote, though the bitmap had
    // 0 there; untouched pixels stay 0.
    EXPECT_EQ(canvas[2], 0xFFFF0000u);
    EXPECT_EQ(canvas[5], 0xFF00FF00u);
    // Row 3, column 2 lies in the lower left block, which is blue; column 6 is just right of the
    // blit.
    EXPECT_EQ(canvas[3 * 8 + 2], 0xFF0000FFu);
    EXPECT_EQ(canvas[3 * 8 + 6], 0u);
    EXPECT_EQ(GetWindowContext(0), nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace D3D9Test
