#pragma once
// The skin engine's COM interface, shared by the program, which creates the
// engine, and SkinEngine.dll, which implements it. The method order is the
// interface's binary layout: never reorder.

#include <windows.h>

#include <oaidl.h>
#include <unknwn.h>

// {295F83D3-965E-4551-89F0-2A579E7FBD1C}
inline constexpr CLSID CLSID_SkinEngine = {
    0x295f83d3, 0x965e, 0x4551, {0x89, 0xf0, 0x2a, 0x57, 0x9e, 0x7f, 0xbd, 0x1c}};
// {86458D82-FBA8-4F80-8139-7A6F7E145577}
inline constexpr IID IID_ISkinEngine = {
    0x86458d82, 0xfba8, 0x4f80, {0x81, 0x39, 0x7a, 0x6f, 0x7e, 0x14, 0x55, 0x77}};

// Dispatch id of SetGamma on the gamma object: a method taking one VT_R4.
constexpr DISPID kSetGammaDispatchId = 51;

struct ISkinEngine : public IUnknown {
    // The skin's root folder and the name of its UI description.
    virtual HRESULT STDMETHODCALLTYPE LoadSkin(BSTR rootPath, BSTR uiDescription) = 0;
    // The window whose drawing the engine takes over.
    virtual HRESULT STDMETHODCALLTYPE AttachWindow(HWND window) = 0;
    // The automation object that takes the gamma; may come back empty.
    virtual HRESULT STDMETHODCALLTYPE GetGammaControl(IDispatch** gamma) = 0;
};
