// The standard controls the wizard is built from. Each is one child window
// of a standard class (or of the layer's panel class) whose window text is
// its caption, so screen readers and test drivers can read it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "setup/ui/control.h"

namespace stp::ui {

// A container with a flat background of its own colour.
class TPanel : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    TColor color = clBtnFace;
    TAlign align = TAlign::alNone;
    bool visible = true;
  };
  void Create(const Args& args);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A line of text. Auto-sized to its caption unless given a fixed size, in
// which case it wraps at word boundaries.
class TLabel : public TControl {
 public:
  struct Args {
    TControl* parent{};
    int left = 0;
    int top = 0;
    std::u16string caption{};
    const TFont* font = nullptr;  // borrowed; null: the parent's
    TColor textColor = clWindowText;
    int width = 0;  // fixed size and word wrap when both are set
    int height = 0;
  };
  void Create(const Args& args);

 protected:
  HBRUSH CtlColor(HDC dc) override;
  void CaptionChanged() override;

 private:
  bool autoSize_ = true;
  TColor textColor_ = clWindowText;
};

// An etched two-pixel line.
class TBevel : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    TAlign align = TAlign::alNone;
  };
  void Create(const Args& args);
};

// A picture on the parent's background, at the top left or centred.
class TImage : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    TAlign align = TAlign::alNone;
    bool center = false;
  };
  void Create(const Args& args);
  // Takes ownership of the bitmap.
  void SetPicture(OwnedBitmap bitmap);

 protected:
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  OwnedBitmap picture_;
  bool center_ = false;
};

// A framed, captioned container.
class TGroupBox : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    std::u16string caption{};
  };
  void Create(const Args& args);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A one-line text box without a length limit.
class TEdit : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    std::u16string text{};
  };
  std::function<void()> OnChange;  // every change of the text, typed or set
  void Create(const Args& args);
  std::u16string Text() const { return Caption(); }
  void SetText(const std::u16string& text) { SetCaption(text); }

 protected:
  void Command(WORD notifyCode) override;
  HBRUSH CtlColor(HDC) override { return nullptr; }
};

class TButton : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    std::u16string caption{};
    const TFont* font = nullptr;
  };
  std::function<void()> OnClick;
  void Create(const Args& args);

 protected:
  void Command(WORD notifyCode) override;
  HBRUSH CtlColor(HDC) override { return nullptr; }
};

class TCheckBox : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    std::u16string caption{};
    bool checked = false;
  };
  std::function<void()> OnClick;
  void Create(const Args& args);
  bool Checked() const;
  void SetChecked(bool checked);

 protected:
  void Command(WORD notifyCode) override;
};

// A read-only multi-line text with a vertical scroll bar.
class TMemo : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    const TFont* font = nullptr;
  };
  void Create(const Args& args);
  // Lines may be separated by LF or CR LF.
  void SetLines(const std::u16string& text);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class TProgressBar : public TControl {
 public:
  struct Args {
    TControl* parent{};
    TRect bounds{};
    int min = 0;
    int max = 100;
    bool visible = true;
  };
  void Create(const Args& args);
  int Position() const;
  void SetPosition(int position);
};

}  // namespace stp::ui
