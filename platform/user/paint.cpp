// Invalidation, WM_PAINT and its relatives, device contexts of windows, and presenting
// the windows' pictures on the screen.
//
// A window's update area is kept as its bounding rectangle. Every top-level window draws
// into its own surface; a child draws into its top-level window's surface through a
// device context whose clip is its rectangle within its ancestors' client areas.
#include <algorithm>
#include <cstring>

#include "platform/display/screen.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// The screen's own device contexts (GetDC of no window) draw into this picture, which is
// never shown: Windows programs use them to ask about the screen, not to draw on it.
struct ScreenDCs {
  Surface surface;
  // Every DC handed out for the desktop, kept so ReleaseDC can find and delete it.
  std::vector<HDC> dcs;
};

ScreenDCs& Screens() {
  // Heap-allocated and never deleted, so the object is never destroyed during static teardown.
  static ScreenDCs* s = new ScreenDCs();
  return *s;
}

// Replaces each rectangle that meets `hole` by up to four disjoint pieces: full-width bands above
// and below the intersection, then left and right pieces spanning only its rows. Example:
// {0,0,10,10} minus {3,3,6,6} gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}. Rectangles
// that miss the hole pass unchanged, and a covering hole removes one entirely.
void Subtract(std::vector<RECT>& rects, const RECT& hole) {
  std::vector<RECT> out;
  for (const RECT& r : rects) {
    RECT i;
    if (!IntersectRect(&i, &r, &hole)) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  rects.swap(out);
}

// Clips every rectangle to `with` and drops those that become empty, so a disjoint list stays
// disjoint.
void Intersect(std::vector<RECT>& rects, const RECT& with) {
  std::vector<RECT> out;
  for (const RECT& r : rects) {
    RECT i;
    if (IntersectRect(&i, &r, &with)) out.push_back(i);
  }
  rects.swap(out);
}

// Turns screen coordinates into those of the top-level window's surface, whose (0,0) is that
// window's top-left corner.
RECT ToSurface(RECT screen, POINT topOrigin) {
  OffsetRect(&screen, -topOrigin.x, -topOrigin.y);
  return screen;
}

struct DcOptions {
  // The DC's origin and base area are the window rectangle, frame included, rather than the client
  // area.
  bool wholeWindow = false;
  // Start from the parent's client area instead of the window's own, so drawing may spill into the
  // parent.
  bool parentClip = false;
  bool clipChildren = false;
  bool clipSiblings = false;
  bool excludeClient = false;  // the frame only (WM_NCPAINT)
  const RECT* limit = nullptr;  // in the window's client (or window) coordinates
};

// The desktop gets a DC on the hidden screen picture, which is resized first whenever the screen's
// size or depth has changed. Any other window draws into its top-level window's surface. The DC's
// origin is the window's (or client area's) corner in surface coordinates, and its clip is the
// visible rectangles. Returns null when the top-level window has no surface. Each DC is recorded
// on its window so ReleaseDC can find it.
HDC MakeWindowDC(Window* w, const DcOptions& o) {
  WindowSystem& ws = WindowSystem::Get();
  if (w == ws.Desktop()) {
    ScreenDCs& s = Screens();
    Screen& screen = Screen::Instance();
    if (s.surface.width != screen.Width() || s.surface.height != screen.Height() ||
        s.surface.bitsPerPixel != screen.BitsPerPixel())
      s.surface.Resize(screen.Width(), screen.Height(), screen.BitsPerPixel());
    HDC dc = CreateSurfaceDC(&s.surface, POINT{0, 0}, {RECT{0, 0, screen.Width(), screen.Height()}}, w->handle);
    if (dc) s.dcs.push_back(dc);
    return dc;
  }
  Window* top = RootOf(w);
  if (!top->surface) return nullptr;
  POINT topOrigin = WindowOriginOnScreen(top);
  RECT base = o.wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
  POINT origin{base.left - topOrigin.x, base.top - topOrigin.y};
  std::vector<RECT> clip;
  // A window that is not really visible gets an empty clip, so drawing through the DC changes
  // nothing.
  if (ReallyVisible(w)) {
    VisibleRegionOptions v{o.wholeWindow, o.parentClip, o.clipChildren, o.clipSiblings};
    clip = VisibleRects(w, v);
    // Frame-only contexts lose the client area.
    if (o.excludeClient) Subtract(clip, ToSurface(ClientRectOnScreen(w), topOrigin));
    if (o.limit) {
      RECT limit = *o.limit;
      // The limit is in the window's own coordinates; adding the origin moves it into surface
      // coordinates to match the clip.
      OffsetRect(&limit, origin.x, origin.y);
      Intersect(clip, limit);
    }
  }
  HDC dc = CreateSurfaceDC(top->surface.get(), origin, clip, w->handle);
  if (dc) {
    w->dcs.push_back(dc);
    // A new DC can change the surface, so the screen has to be presented again; PresentScreen
    // clears the flag.
    ws.screenDirty = true;
  }
  return dc;
}

DcOptions ClientOptions(Window* w) {
  DcOptions o;
  // CS_PARENTDC is honoured only for child windows; a top-level window has no parent client area
  // to borrow.
  o.parentClip = (w->wndClass->style & CS_PARENTDC) != 0 && !w->IsTopLevel();
  o.clipChildren = (w->style & WS_CLIPCHILDREN) != 0;
  o.clipSiblings = (w->style & WS_CLIPSIBLINGS) != 0;
  return o;
}

void ValidateAll(Window* w) {
  // Clears every kind of pending paint. The validations counter tells SendPaint that the window
  // procedure validated on its own.
  w->hasUpdate = false;
  w->update = RECT{};
  w->erasePending = false;
  w->internalPaint = false;
  ++w->validations;
}

// Sends WM_ERASEBKGND with a DC clipped to the update rectangle. If the handler returns zero and
// the window still exists, the erase stays pending, so BeginPaint sends it again.
void EraseNow(Window* w) {
  if (!w->erasePending) return;
  // Cleared before sending, so a nested call made during WM_ERASEBKGND does not erase a second
  // time.
  w->erasePending = false;
  DcOptions o = ClientOptions(w);
  RECT limit = w->update;
  o.limit = &limit;
  HDC dc = MakeWindowDC(w, o);
  if (!dc) return;
  HWND h = w->handle;
  if (!Send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) && WindowSystem::Get().Find(h)) w->erasePending = true;
  ReleaseDC(h, dc);
}

// Bottom of the z-order first: a sibling that overlaps another paints after it and is
// seen on top, as the z-order says, even though children do not clip their siblings.
void CollectChildren(Window* w, std::vector<HWND>* out) {
  // Handles are collected rather than pointers, so PaintNow skips a child destroyed while an
  // earlier sibling paints.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) out->push_back((*it)->handle);
}

// Where `areaInParent` (the parent's client coordinates) meets visible child `c`: the
// part in `c`'s client coordinates, and whether it reaches into `c`'s frame. False when
// they do not meet.
bool OverlapOf(const Window* c, const RECT& areaInParent, RECT* inChild, bool* touchesFrame) {
  RECT hit;
  if (!c->Visible() || !IntersectRect(&hit, &c->rect, &areaInParent)) return false;
  *inChild = hit;
  // Both c->rect and c->client are in the parent's client coordinates; subtracting the client
  // corner gives the child's client coordinates.
  OffsetRect(inChild, -c->client.left, -c->client.top);
  RECT inside;
  *touchesFrame = !IntersectRect(&inside, &hit, &c->client) || !EqualRect(&inside, &hit);
  return true;
}

// Invalidates the part of `w`'s siblings above it that `partInParent` (in the parent's
// client coordinates) overlaps: painting `w` there draws over them, and they must paint
// again to stay on top.
void InvalidateSiblingsAbove(Window* w, const RECT& partInParent, bool erase) {
  // The children list starts at the top of the z-order, so the siblings before w are the ones
  // above it.
  for (Window* s : w->parent->children) {
    if (s == w) break;
    RECT inSibling;
    bool touchesFrame;
    if (OverlapOf(s, partInParent, &inSibling, &touchesFrame)) InvalidateWindow(s, &inSibling, erase, touchesFrame, 0);
  }
}

}  // namespace

// Starts from the window (or client) rectangle in surface coordinates and walks up to the
// top-level window. At each level it clips to the parent's client area and, when clipping
// siblings, removes the visible siblings above. It then clips to the surface and, for client DCs
// with clipChildren, removes visible children. The result is a disjoint list of rectangles and may
// be empty.
std::vector<RECT> VisibleRects(Window* w, const VisibleRegionOptions& o) {
  Window* top = RootOf(w);
  POINT topOrigin = WindowOriginOnScreen(top);
  RECT base = o.wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
  if (o.parentClip && !w->IsTopLevel()) base = ClientRectOnScreen(w->parent);
  std::vector<RECT> rects{ToSurface(base, topOrigin)};
  for (Window* a = w; !a->IsTopLevel() && a->parent; a = a->parent) {
    Window* p = a->parent;
    Intersect(rects, ToSurface(ClientRectOnScreen(p), topOrigin));
    // For w itself the caller's option decides; for ancestors their own WS_CLIPSIBLINGS style
    // does.
    bool clipSiblings = a == w ? o.clipSiblings : (a->style & WS_CLIPSIBLINGS) != 0;
    if (clipSiblings)
      for (Window* s : p->children) {
        if (s == a) break;
        if (s->Visible()) Subtract(rects, ToSurface(WindowRectOnScreen(s), topOrigin));
      }
  }
  Intersect(rects, RECT{0, 0, top->Width(), top->Height()});
  // Children are excluded only from client contexts; a whole-window context keeps them.
  if (o.clipChildren && !o.wholeWindow)
    for (Window* c : w->children)
      if (c->Visible()) Subtract(rects, ToSurface(WindowRectOnScreen(c), topOrigin));
  return rects;
}

// Adds `area` (client coordinates; null means the whole client area) to the update rectangle, then
// marks erase and frame as asked and invalidates overlapped siblings above and the children.
// `children` is 1 for all descendants, -1 for none, and 0 to follow WS_CLIPCHILDREN at each level.
// A window without a parent, such as the desktop, is ignored.
void InvalidateWindow(Window* w, const RECT* area, bool erase, bool frame, int children) {
  if (!w || w->destroyed || !w->parent) return;
  RECT full{0, 0, w->ClientWidth(), w->ClientHeight()};
  RECT part = full;
  // An area that misses the client area leaves `part` empty: the update rectangle is untouched,
  // but a frame invalidation still goes ahead.
  if (area && !IntersectRect(&part, area, &full)) part = RECT{};
  if (!IsRectEmpty(&part)) {
    // The update is a bounding box. Example: {0,0,10,10} joined with {20,20,30,30} becomes
    // {0,0,30,30}.
    if (w->hasUpdate)
      UnionRect(&w->update, &w->update, &part);
    else
      w->update = part;
    w->hasUpdate = true;
    if (erase) w->erasePending = true;
  }
  bool hasFrame = !EqualRect(&w->rect, &w->client);
  if (frame && hasFrame) w->ncPending = true;
  // Without WS_CLIPSIBLINGS this window paints over the siblings above it, so they must repaint
  // too. The damage is in the parent's client coordinates: the whole window rectangle for a frame
  // invalidation, otherwise `part` shifted by the client's offset.
  if (!w->IsTopLevel() && !(w->style & WS_CLIPSIBLINGS)) {
    RECT damaged = frame ? w->rect : part;
    if (!frame) OffsetRect(&damaged, w->client.left, w->client.top);
    if (!IsRectEmpty(&damaged)) InvalidateSiblingsAbove(w, damaged, erase);
  }
  // Example: with 0, a WS_CLIPCHILDREN window stops here. With 1 the call always descends and
  // passes 1 on; with 0 it passes 0, so each child decides for itself.
  bool doChildren = children > 0 || (children == 0 && !(w->style & WS_CLIPCHILDREN));
  if (!doChildren) return;
  RECT reach = area ? part : full;
  for (Window* c : w->children) {
    RECT inChild;
    bool touchesFrame;
    if (OverlapOf(c, reach, &inChild, &touchesFrame))
      InvalidateWindow(c, area ? &inChild : nullptr, erase, frame || touchesFrame, children > 0 ? 1 : 0);
  }
}

// The whole window with erase and frame, and all descendants.
void InvalidateAll(Window* w) { InvalidateWindow(w, nullptr, true, true, 1); }

void InvalidateParentArea(Window* w, const RECT& rectInParent) {
  Window* parent = w->parent;
  if (!parent) return;
  // A parent with no parent of its own is the desktop; there is nothing to repaint there but the
  // screen composite.
  if (!parent->parent) {
    WindowSystem::Get().screenDirty = true;
    return;
  }
  RECT r = rectInParent;
  InvalidateWindow(parent, &r, true, false, 0);
}

// Searches depth-first from the top-level windows, parent before children and children from the
// bottom of the z-order. Returns the first visible window that needs painting and is not between
// BeginPaint and EndPaint. A filter restricts the search to that window's subtree; -1 matches
// nothing.
Window* NextWindowToPaint(HWND filter) {
  WindowSystem& ws = WindowSystem::Get();
  Window* only = filter && filter != reinterpret_cast<HWND>(-1) ? ws.Find(filter) : nullptr;
  if (filter == reinterpret_cast<HWND>(-1)) return nullptr;
  struct Search {
    Window* only;
    Window* Find(Window* w) {
      // A hidden window hides its whole subtree.
      if (!w->Visible()) return nullptr;
      if (w->NeedsPaint() && w->paintDepth == 0 && (!only || w == only || IsDescendant(only, w))) return w;
      for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* found = Find(*it)) return found;
      return nullptr;
    }
  } search{only};
  for (Window* t : ws.Desktop()->children)
    if (Window* found = search.Find(t)) return found;
  return nullptr;
}

LRESULT SendPaint(Window* w) {
  WindowRef keep = WindowSystem::Get().Ref(w->handle);
  if (!keep) return 0;
  unsigned before = w->validations;
  // The procedure is called directly rather than through a message queue.
  LRESULT result = CallWindowProcA(w->proc, w->handle, WM_PAINT, 0, 0);
  // If the procedure neither called BeginPaint nor ValidateRect (both bump validations),
  // everything is validated, so the same update is not delivered again. The destroyed check covers
  // a procedure that destroys its own window.
  if (!w->destroyed && w->validations == before) ValidateAll(w);
  return result;
}

// Paints one window synchronously: a pending frame first, then either the background alone or
// WM_PAINT. A window that is hidden or already inside BeginPaint is skipped, but its children are
// still visited when `children` is set.
void PaintNow(HWND hwnd, bool children, bool eraseOnly) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hwnd);
  if (!w) return;
  if (ReallyVisible(w.get()) && w->paintDepth == 0) {
    // When a WM_PAINT will follow, BeginPaint sends WM_NCPAINT itself, so it is sent here only for
    // erase-only passes or when no client paint is pending.
    if (w->ncPending && (eraseOnly || (!w->hasUpdate && !w->internalPaint))) {
      w->ncPending = false;
      Send(hwnd, WM_NCPAINT, 1, 0);
    }
    if (w->destroyed) return;
    if (eraseOnly)
      EraseNow(w.get());
    else if (w->hasUpdate || w->internalPaint)
      SendPaint(w.get());
  }
  if (!children || w->destroyed) return;
  std::vector<HWND> kids;
  CollectChildren(w.get(), &kids);
  for (HWND c : kids) PaintNow(c, true, eraseOnly);
}

void ReleaseWindowDCs(Window* w) {
  // Deletes every DC still outstanding for the window.
  for (HDC dc : w->dcs) DeleteSurfaceDC(dc);
  w->dcs.clear();
}

void ResizeSurface(Window* w) {
  // Only top-level windows have a surface. It follows the window's full size, frame included, and
  // the screen's current depth.
  if (w->surface) w->surface->Resize(w->Width(), w->Height(), Screen::Instance().BitsPerPixel());
}

void PresentScreen() {
  WindowSystem& ws = WindowSystem::Get();
  std::vector<ScreenLayer> layers;
  const auto& tops = ws.Desktop()->children;
  // Layers go from the bottom of the z-order up, so later layers cover earlier ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* t = *it;
    // Hidden windows and empty surfaces are left out.
    if (!t->Visible() || !t->surface || t->surface->width == 0 || t->surface->height == 0) continue;
    layers.push_back(ScreenLayer{t->surface.get(), t->rect.left, t->rect.top});
  }
  Screen::Instance().Present(layers);
  ws.screenDirty = false;
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  WindowSystem& ws = WindowSystem::Get();
  if (!hWnd) {
    // A null handle invalidates every top-level window completely, frame and descendants included,
    // and ignores lpRect and bErase.
    for (Window* t : ws.Desktop()->children) platform::InvalidateWindow(t, nullptr, true, true, 1);
    return TRUE;
  }
  Window* w = ws.Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Client area only; children follow WS_CLIPCHILDREN.
  platform::InvalidateWindow(w, lpRect, bErase != FALSE, false, 0);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Counted even when lpRect misses the update, so SendPaint treats the window as validated.
  ++w->validations;
  if (!lpRect) {
    platform::ValidateAll(w);
    return TRUE;
  }
  if (w->hasUpdate) {
    RECT left;
    // SubtractRect yields a smaller rectangle only when the remainder is one. It returns FALSE
    // when lpRect covers the update, and then everything is validated. A partial overlap that
    // would leave an L shape keeps the update as it was.
    if (!SubtractRect(&left, &w->update, lpRect)) {
      w->hasUpdate = false;
      w->update = RECT{};
      w->erasePending = false;
    } else {
      w->update = left;
    }
  }
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  if (!WindowSystem::Get().Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Paints the window and all of its children now.
  platform::PaintNow(hWnd, true, false);
  return TRUE;
}

// A null handle applies the flags to every top-level window and ignores the update area. A region
// is reduced to its bounding box. Steps run in this order: invalidate, internal paint, validate,
// the NO* flags cancelling pending parts, then the optional immediate paint. An unknown handle
// stops the call, and targets handled before it keep their changes.
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  WindowSystem& ws = WindowSystem::Get();
  std::vector<HWND> targets;
  if (hWnd)
    targets.push_back(hWnd);
  else
    targets = ws.TopLevelHandles();
  RECT box{};
  const RECT* area = lprcUpdate;
  if (!area && hrgnUpdate && GetRgnBox(hrgnUpdate, &box) != ERROR) area = &box;
  for (HWND h : targets) {
    Window* w = ws.Find(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Same encoding as InvalidateWindow: 1 means all children, -1 none, 0 follows WS_CLIPCHILDREN.
    int children = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? -1 : 0;
    if (flags & RDW_INVALIDATE)
      platform::InvalidateWindow(w, hWnd ? area : nullptr, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, children);
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) ValidateRect(h, hWnd ? area : nullptr);
    if (flags & RDW_NOERASE) w->erasePending = false;
    if (flags & RDW_NOFRAME) w->ncPending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    bool withChildren = children == 1 || (children == 0 && !(w->style & WS_CLIPCHILDREN));
    if (flags & RDW_UPDATENOW)
      platform::PaintNow(h, withChildren, false);
    else if (flags & RDW_ERASENOW)
      platform::PaintNow(h, withChildren, true);
  }
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // With bErase, a pending background erase happens before the rectangle is reported.
  if (bErase && w->hasUpdate) platform::EraseNow(w);
  if (lpRect) *lpRect = w->hasUpdate ? w->update : RECT{};
  // Nonzero only for a non-empty update rectangle; lpRect gets an empty rectangle when there is
  // none.
  return w->hasUpdate && !IsRectEmpty(&w->update);
}

// Paints a pending frame, takes the update rectangle and erase flag, validates everything, and
// returns a client DC clipped to that rectangle. paintDepth stays raised until EndPaint, which
// keeps NextWindowToPaint and PaintNow away from this window. fErase is set when WM_ERASEBKGND
// returned zero, leaving the erase to the caller.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hWnd);
  if (!w || !lpPaint) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->ncPending) {
    w->ncPending = false;
    platform::Send(hWnd, WM_NCPAINT, 1, 0);
    if (w->destroyed) return nullptr;
  }
  // With no update rectangle the area is empty, so the DC clips everything away.
  RECT area = w->hasUpdate ? w->update : RECT{};
  bool erase = w->erasePending;
  // Invalidations made while painting start a new update rectangle, because the old one is cleared
  // before the DC is made.
  platform::ValidateAll(w.get());
  platform::DcOptions o = platform::ClientOptions(w.get());
  o.limit = &area;
  HDC dc = platform::MakeWindowDC(w.get(), o);
  // Cleared even on failure, so a following EndPaint sees a null hdc.
  std::memset(lpPaint, 0, sizeof *lpPaint);
  if (!dc) return nullptr;
  ++w->paintDepth;
  lpPaint->hdc = dc;
  lpPaint->rcPaint = area;
  if (erase) lpPaint->fErase = platform::Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) == 0;
  return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!lpPaint) return FALSE;
  // paintDepth is lowered only while the window still exists; the DC is released either way.
  if (w && w->paintDepth > 0) --w->paintDepth;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
  WindowSystem& ws = WindowSystem::Get();
  Window* w = hWnd ? ws.Find(hWnd) : ws.Desktop();
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Class and style clipping come first; the flags can only add clipping, never remove it. A null
  // handle means the desktop's screen DC.
  platform::DcOptions o = platform::ClientOptions(w);
  o.wholeWindow = (flags & DCX_WINDOW) != 0;
  o.parentClip = o.parentClip || (flags & DCX_PARENTCLIP);
  o.clipChildren = o.clipChildren || (flags & DCX_CLIPCHILDREN);
  o.clipSiblings = o.clipSiblings || (flags & DCX_CLIPSIBLINGS);
  // A clipping region narrows the context to its bounding rectangle.
  RECT box{};
  // Without DCX_INTERSECTRGN the region is ignored.
  if (hrgnClip && (flags & DCX_INTERSECTRGN) && GetRgnBox(hrgnClip, &box) != ERROR) o.limit = &box;
  return platform::MakeWindowDC(w, o);
}

HDC WINAPI GetDC(HWND hWnd) { return GetDCEx(hWnd, nullptr, 0); }

HDC WINAPI GetWindowDC(HWND hWnd) { return GetDCEx(hWnd, nullptr, DCX_WINDOW); }

HDC platform::GetFrameDC(Window* w) {
  // A whole-window DC with the client area removed, for frame painting; children and CS_PARENTDC
  // play no part.
  DcOptions o;
  o.wholeWindow = true;
  o.clipSiblings = (w->style & WS_CLIPSIBLINGS) != 0;
  o.excludeClient = true;
  return MakeWindowDC(w, o);
}

// Looks in the named window's list, then among the screen DCs, then in the list of the window the
// DC was made for. Returns 1 when the DC was found and deleted, 0 otherwise. A DC is deleted at
// most once, because it is erased from its list before being deleted.
int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  WindowSystem& ws = WindowSystem::Get();
  auto release = [&](std::vector<HDC>& list) {
    auto it = std::find(list.begin(), list.end(), hDC);
    if (it == list.end()) return false;
    list.erase(it);
    platform::DeleteSurfaceDC(hDC);
    return true;
  };
  if (Window* w = ws.Find(hWnd); w && release(w->dcs)) return 1;
  if (release(platform::Screens().dcs)) return 1;
  // Released through another window's handle: look it up by the context itself.
  if (Window* owner = ws.Find(platform::SurfaceDCWindow(hDC)); owner && release(owner->dcs)) return 1;
  return 0;
}

HWND WINAPI WindowFromDC(HDC hDC) { return platform::SurfaceDCWindow(hDC); }
