// Test hook of the video stand-in: makes a chosen call fail with a chosen result code, so that
// every failure path of the display can be reached without a broken driver.
#pragma once

#include "platform/VideoResult.h"

namespace plat {

enum class VideoCall {
    CreateDevice,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,
    GetAttachedSurface,
    CreateClipper,
    ClipperSetWindow,
    SetClipper,
    GetSurfaceDesc,
    Lock,
    Unlock,
    Blt,
    ColorFill,
    SetColorKey,
    Flip,
    GetScanLine,
    WaitForVerticalBlank,
    GetMonitorFrequency,
    FlipToGDISurface,
    Present,
    // The software 3D device and the adapter queries (Device3D.h).
    Create3DDevice,
    EnumTextureFormats,
    CreateTexture,
    LockTexture,
    UnlockTexture,
    SetRenderTarget,
    BeginScene,
    Clear3D,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    DrawPrimitive,
    GetAdapterIdentity,
    GetAvailableVideoMemory,
    CreatePalette,
    SetPalette,
    Count
};

// The call fails with `code` once, after `skip` calls of that kind have passed. A later
// injection for the same call replaces an earlier one.
void InjectVideoFault(VideoCall call, VideoResult code, int skip = 0);
void ClearVideoFaults();
// Every stand-in call asks this first: the injected code when it fires, else kVideoOk.
VideoResult TakeVideoFault(VideoCall call);

}  // namespace plat
