// Our opaque handles are the native ones under another name; these turn one
// into the other. Included after <windows.h>, by the backend's files only.
#pragma once

#include "platform/window.h"

inline HWND ToHwnd(NativeWindow* window) {
    return reinterpret_cast<HWND>(window);
}
inline NativeWindow* ToNative(HWND hwnd) {
    return reinterpret_cast<NativeWindow*>(hwnd);
}
inline HDC ToHdc(NativeSurface* surface) {
    return reinterpret_cast<HDC>(surface);
}
inline NativeSurface* ToNative(HDC hdc) {
    return reinterpret_cast<NativeSurface*>(hdc);
}
inline HGLRC ToHglrc(NativeGlContext* context) {
    return reinterpret_cast<HGLRC>(context);
}
inline NativeGlContext* ToNative(HGLRC context) {
    return reinterpret_cast<NativeGlContext*>(context);
}
inline HINSTANCE ToHinstance(NativeModule* module) {
    return reinterpret_cast<HINSTANCE>(module);
}
