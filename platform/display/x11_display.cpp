// The screen shown in a desktop window through Xlib: the framebuffer converted to the
// window's true-colour visual, repainted on exposure; mouse, keyboard and the close
// request come back as InputEvents.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/display/display_backend.h"

namespace platform {
namespace {

// Virtual-key codes as Windows numbers them.
constexpr UINT kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
               kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20, kVkEnd = 0x23, kVkHome = 0x24,
               kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkDelete = 0x2E,
               kVkF1 = 0x70;

// Maps an X keysym to a Windows virtual-key code. Both letter cases give the upper-case letter, so
// XK_c gives 'C' (0x43), and F3 gives 0x70 + 2 = 0x72; anything not listed gives 0.
UINT VirtualKeyOf(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
  if (sym >= XK_F1 && sym <= XK_F12) return static_cast<UINT>(kVkF1 + (sym - XK_F1));
  switch (sym) {
    case XK_Return: case XK_KP_Enter: return kVkReturn;
    case XK_Escape: return kVkEscape;
    case XK_space: return kVkSpace;
    case XK_Tab: case XK_ISO_Left_Tab: return kVkTab;
    case XK_BackSpace: return kVkBack;
    case XK_Delete: case XK_KP_Delete: return kVkDelete;
    case XK_Home: case XK_KP_Home: return kVkHome;
    case XK_End: case XK_KP_End: return kVkEnd;
    case XK_Left: case XK_KP_Left: return kVkLeft;
    case XK_Right: case XK_KP_Right: return kVkRight;
    case XK_Up: case XK_KP_Up: return kVkUp;
    case XK_Down: case XK_KP_Down: return kVkDown;
    case XK_Shift_L: case XK_Shift_R: return kVkShift;
    case XK_Control_L: case XK_Control_R: return kVkControl;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return kVkMenu;
    default: return 0;
  }
}

// Counts the zero bits below a colour mask's lowest set bit, which is that channel's shift:
// 0xFF0000 gives 16, and a zero mask gives 0.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

class X11Display final : public DisplayBackend {
 public:
  // The image is destroyed before the display connection it belongs to is closed.
  ~X11Display() override {
    if (image_) XDestroyImage(image_);  // frees the pixel buffer too
    if (display_) {
      if (window_) XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
    }
  }

  // On any failure after XOpenDisplay, the members already set stay, and the destructor releases
  // them when CreateX11Display drops the object.
  bool Open(int width, int height, std::string* error) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return Fail(error, "cannot open the X display");
    int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    int depth = DefaultDepth(display_, screen);
    // Show packs pixels as 32-bit words with 8-bit channels, so only a true-colour visual of depth
    // 24 or 32 is accepted.
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32))
      return Fail(error, "the X display has no 24-bit true-colour visual");
    redShift_ = ShiftOf(visual->red_mask);
    greenShift_ = ShiftOf(visual->green_mask);
    blueShift_ = ShiftOf(visual->blue_mask);
    width_ = width;
    height_ = height;

    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  BlackPixel(display_, screen), BlackPixel(display_, screen));
    XStoreName(display_, window_, "Quendel");
    // Equal minimum and maximum sizes ask the window manager to keep the window at the screen's
    // size, matching the fixed-size image.
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
      hints->flags = PMinSize | PMaxSize;
      hints->min_width = hints->max_width = width;
      hints->min_height = hints->max_height = height;
      XSetWMNormalHints(display_, window_, hints);
      XFree(hints);
    }
    XSelectInput(display_, window_,
                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // Registering WM_DELETE_WINDOW makes the window manager send a ClientMessage for the close
    // button, which Pump turns into a Close event.
    XSetWMProtocols(display_, window_, &deleteWindow_, 1);

    // Zeroed, so the window starts black; once XCreateImage succeeds, the image owns this buffer.
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!data) return Fail(error, "out of memory");
    image_ = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    // When XCreateImage fails, the buffer is still ours and is freed here; when it succeeds with
    // another pixel size, image_ keeps the buffer and the destructor frees both.
    if (!image_ || image_->bits_per_pixel != 32) {
      if (!image_) std::free(data);
      return Fail(error, "cannot make an X image of 32 bits per pixel");
    }
    gc_ = DefaultGC(display_, screen);
    XMapWindow(display_, window_);
    XFlush(display_);
    return true;
  }

  bool IsHeadless() const override { return false; }

  void Show(const Surface& fb, const std::vector<PaletteColor>& palette) override {
    // For an 8-bit framebuffer the 256 palette colours are converted to pixel values once, and
    // then each pixel is a table lookup.
    uint32_t lookup[256];
    if (fb.bitsPerPixel == 8)
      for (int i = 0; i < 256; ++i) lookup[i] = Pixel(palette[i].red, palette[i].green, palette[i].blue);
    // Copies only the area both sizes cover; destination rows step by bytes_per_line, which may
    // exceed width * 4.
    int w = std::min(fb.width, width_), h = std::min(fb.height, height_);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = fb.Row(y);
      auto* dst = reinterpret_cast<uint32_t*>(image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
      for (int x = 0; x < w; ++x) {
        if (fb.bitsPerPixel == 8) {
          dst[x] = lookup[src[x]];
        } else {
          uint32_t v;
          std::memcpy(&v, src + 4 * x, 4);
          // A 32-bit pixel is split into its channels and repacked at the visual's shifts.
          dst[x] = Pixel(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
        }
      }
    }
    Repaint();
  }

  bool PollEvent(InputEvent* event, int timeoutMs) override {
    // Drains what Xlib already holds first, so the call waits only when no event is queued.
    Pump();
    if (queue_.empty() && timeoutMs > 0) {
      int fd = ConnectionNumber(display_);
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      // Milliseconds are split into seconds and microseconds: 1500 becomes 1 s and 500000 us.
      timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
      if (select(fd + 1, &set, nullptr, nullptr, &tv) > 0) Pump();
    }
    // One event per call; the rest stay queued for later calls.
    if (queue_.empty()) return false;
    *event = queue_.front();
    queue_.pop_front();
    return true;
  }

 private:
  static bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
  }

  unsigned long Pixel(unsigned r, unsigned g, unsigned b) const {
    return (static_cast<unsigned long>(r) << redShift_) | (static_cast<unsigned long>(g) << greenShift_) |
           (static_cast<unsigned long>(b) << blueShift_);
  }

  // Sends the whole image, not just the exposed area.
  void Repaint() {
    XPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, static_cast<unsigned>(width_),
              static_cast<unsigned>(height_));
    XFlush(display_);
  }

  static void Modifiers(unsigned state, InputEvent* e) {
    // Mod1 is taken as Alt.
    e->alt = (state & Mod1Mask) != 0;
    e->shift = (state & ShiftMask) != 0;
    e->control = (state & ControlMask) != 0;
  }

  // Translates every pending X event into the queue.
  void Pump() {
    while (XPending(display_)) {
      XEvent xe;
      XNextEvent(display_, &xe);
      InputEvent e{};
      switch (xe.type) {
        case Expose:
          // count is the number of Expose events still to follow, so a burst of them repaints
          // once, on the last.
          if (xe.xexpose.count == 0) Repaint();
          break;
        case MotionNotify:
          e.kind = InputEvent::Kind::MouseMove;
          e.x = xe.xmotion.x;
          e.y = xe.xmotion.y;
          Modifiers(xe.xmotion.state, &e);
          queue_.push_back(e);
          break;
        case ButtonPress:
        case ButtonRelease:
          if (xe.xbutton.button < 1 || xe.xbutton.button > 3) break;  // wheel
          e.kind = xe.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
          e.x = xe.xbutton.x;
          e.y = xe.xbutton.y;
          e.button = static_cast<int>(xe.xbutton.button);
          Modifiers(xe.xbutton.state, &e);
          queue_.push_back(e);
          break;
        case KeyPress:
        case KeyRelease: {
          char text[8] = {};
          KeySym sym = NoSymbol;
          int n = XLookupString(&xe.xkey, text, sizeof text, &sym, nullptr);
          e.kind = xe.type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
          e.virtualKey = VirtualKeyOf(sym);
          Modifiers(xe.xkey.state, &e);
          // Keys without a virtual-key code are not queued as KeyDown or KeyUp, though a press may
          // still yield a Char below.
          if (e.virtualKey) queue_.push_back(e);
          // Windows makes no character of Delete.
          if (xe.type == KeyPress && n == 1 && text[0] != 0x7F && !e.control && !e.alt) {
            InputEvent c = e;
            c.kind = InputEvent::Kind::Char;
            c.character = text[0];
            queue_.push_back(c);
          }
          break;
        }
        case ClientMessage:
          if (static_cast<Atom>(xe.xclient.data.l[0]) == deleteWindow_) {
            e.kind = InputEvent::Kind::Close;
            queue_.push_back(e);
          }
          break;
        default:
          break;
      }
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  Atom deleteWindow_ = 0;
  int width_ = 0, height_ = 0;
  // These defaults are used until Open replaces them with shifts taken from the visual's masks.
  int redShift_ = 16, greenShift_ = 8, blueShift_ = 0;
  std::deque<InputEvent> queue_;
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateX11Display(int width, int height, std::string* error) {
  auto display = std::make_unique<X11Display>();
  // On failure the partly opened display is destroyed here, releasing whatever Open had set up.
  if (!display->Open(width, height, error)) return nullptr;
  return display;
}

}  // namespace platform
