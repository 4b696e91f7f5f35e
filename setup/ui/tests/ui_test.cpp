// The UI layer on real Win32: the idle event, change notifications,
// alignment, reflected notifications and colours, label sizing, memo lines.
#include <gtest/gtest.h>

#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/form.h"

namespace stp::ui {
namespace {

// A panel that counts WM_APP messages.
class TCountingPanel : public TPanel {
 public:
  // Raised only by this class's WndProc on WM_APP, so a test can tell how many posted messages
  // were dispatched by a given moment.
  int seen = 0;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_APP) ++seen;
    // Every message, WM_APP included, still goes to TPanel, so the panel otherwise behaves as a
    // plain panel.
    return TPanel::WndProc(msg, wParam, lParam);
  }
};

// Members are built in declaration order, so app and font exist before form, which takes app in
// its constructor and the font by pointer in SetUp; each test gets a fresh 300x200 form.
class UiLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Create({.className = u"TUiTestForm",
                 .caption = u"ui test",
                 .width = 300,
                 .height = 200,
                 .font = &font});
  }

  TApplication app;
  TFont font{u"Tahoma", PointsToPixels(8), false};
  TForm form{app};
};

// The first idle posts five WM_APP messages; a second idle can only follow once the queue is empty
// again, so by then all five must have reached the panel. Closing the main form there stops Run,
// so exactly two idle calls occur.
TEST_F(UiLayer, IdleIsRaisedOnceEachTimeTheQueueIsEmpty) {
  TCountingPanel panel;
  panel.Create({.parent = &form, .bounds = {0, 0, 10, 10}});
  TApplicationEvents events(app);
  int idleCalls = 0;
  int seenAtSecondIdle = -1;
  events.OnIdle = [&] {
    ++idleCalls;
    if (idleCalls == 1) {
      for (int i = 0; i < 5; ++i) ::PostMessageW(panel.Handle(), WM_APP, 0, 0);
    } else {
      seenAtSecondIdle = panel.seen;
      form.Close();  // the main form: ends the loop
    }
  };
  app.SetMainForm(&form);
  app.Run();
  EXPECT_EQ(idleCalls, 2);
  EXPECT_EQ(seenAtSecondIdle, 5);
  EXPECT_TRUE(app.Terminated());
  EXPECT_TRUE(::IsWindow(form.Handle()));  // closing ends the loop, not the window
}

TEST_F(UiLayer, ProcessMessagesHandlesWhatIsWaiting) {
  TCountingPanel panel;
  panel.Create({.parent = &form, .bounds = {0, 0, 10, 10}});
  // Posted, not sent: nothing reaches the panel until ProcessMessages dispatches what is queued.
  for (int i = 0; i < 3; ++i) ::PostMessageW(panel.Handle(), WM_APP, 0, 0);
  app.ProcessMessages();
  EXPECT_EQ(panel.seen, 3);
}

TEST_F(UiLayer, EditReportsEveryRealChangeOfItsText) {
  TEdit edit;
  edit.Create({.parent = &form, .bounds = {0, 0, 100, 20}, .text = u"start"});
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  // Each row gives the text to set and the running count of OnChange calls: "C:\\Games" makes 1,
  // setting it again leaves 1, "" makes 2 and "c:\\" makes 3.
  const struct {
    const char16_t* text;
    int changesAfter;
  } steps[] = {{u"C:\\Games", 1}, {u"C:\\Games", 1}, {u"", 2}, {u"c:\\", 3}};
  for (const auto& step : steps) {
    edit.SetText(step.text);
    EXPECT_EQ(edit.Text(), step.text);
    EXPECT_EQ(changes, step.changesAfter);
  }
  // Text far beyond the default limit of an edit box is kept whole.
  const std::u16string longText(40000, u'x');
  // Forty thousand characters; the test expects every one back from Text().
  edit.SetText(longText);
  EXPECT_EQ(edit.Text().size(), longText.size());
}

// Heights 10, 20 (b hidden) and 30: c starts at 10, directly under a; showing b puts it at 10 and
// c at 30; hiding a then moves b to 0 and c to 20.
TEST_F(UiLayer, TopAlignedPanelsStackOnlyWhenShown) {
  TPanel a, b, c;
  a.Create({.parent = &form, .bounds = {0, 0, 0, 10}, .align = TAlign::alTop});
  b.Create({.parent = &form, .bounds = {0, 0, 0, 20}, .align = TAlign::alTop, .visible = false});
  c.Create({.parent = &form, .bounds = {0, 0, 0, 30}, .align = TAlign::alTop});
  RECT client;
  ::GetClientRect(form.Handle(), &client);
  EXPECT_EQ(a.Bounds().top, 0);
  EXPECT_EQ(c.Bounds().top, 10);
  EXPECT_EQ(c.Bounds().width, client.right);
  b.SetVisible(true);
  EXPECT_EQ(b.Bounds().top, 10);
  EXPECT_EQ(c.Bounds().top, 30);
  a.SetVisible(false);
  EXPECT_EQ(b.Bounds().top, 0);
  EXPECT_EQ(c.Bounds().top, 20);

  // Left and right aligned children fill the height of what remains.
  TImage left, right;
  // Inside c (30 high), the 16-wide left image takes the full height and the 7-wide right image
  // ends at c's right edge.
  left.Create({.parent = &c, .bounds = {0, 0, 16, 0}, .align = TAlign::alLeft});
  right.Create({.parent = &c, .bounds = {0, 0, 7, 0}, .align = TAlign::alRight});
  EXPECT_EQ(left.Bounds().height, 30);
  EXPECT_EQ(right.Bounds().left, c.Bounds().width - 7);
}

TEST_F(UiLayer, ButtonsReportClicksOnlyWhileEnabled) {
  TPanel page;
  page.Create({.parent = &form, .bounds = {0, 0, 200, 100}});
  TButton button;
  button.Create({.parent = &page, .bounds = {0, 0, 60, 20}, .caption = u"下一步"});
  TCheckBox box;
  box.Create({.parent = &page, .bounds = {0, 30, 100, 20}, .caption = u"选项", .checked = true});
  int clicks = 0, boxClicks = 0;
  button.OnClick = [&] { ++clicks; };
  box.OnClick = [&] { ++boxClicks; };
  ::SendMessageW(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  button.SetEnabled(false);
  ::SendMessageW(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  ::SendMessageW(box.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(boxClicks, 1);
  EXPECT_FALSE(box.Checked());
}

TEST_F(UiLayer, LabelsTakeTheirParentsColourAndFitTheirText) {
  TPanel page;
  page.Create({.parent = &form, .bounds = {0, 0, 200, 100}, .color = clWhite});
  TLabel label;
  label.Create({.parent = &page, .left = 5, .top = 5, .caption = u"剩余空间:"});
  HDC dc = ::GetDC(label.Handle());
  // The message is sent to the page as the label would send it; the page is expected to answer
  // with its own background brush and set the DC's back colour to its white.
  auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(page.Handle(), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(label.Handle())));
  EXPECT_EQ(brush, page.BackgroundBrush());
  EXPECT_EQ(::GetBkColor(dc), RGB(255, 255, 255));
  ::ReleaseDC(label.Handle(), dc);

  // The label was created without a size, so its width comes from its caption; a longer caption
  // must widen it while left stays at 5.
  const int shortWidth = label.Bounds().width;
  EXPECT_GT(shortWidth, 0);
  label.SetCaption(u"剩余空间: 12.5 GB");
  EXPECT_GT(label.Bounds().width, shortWidth);
  EXPECT_EQ(label.Bounds().left, 5);
}

TEST_F(UiLayer, MemoBreaksLinesAtLineFeeds) {
  TMemo memo;
  memo.Create({.parent = &form, .bounds = {0, 0, 200, 100}});
  // Bare line feeds become CR LF while an existing CR LF is not doubled; the closing line break
  // leaves an empty fifth line after "title", "", "line" and "end".
  memo.SetLines(u"title\n\nline\r\nend\n");
  EXPECT_EQ(memo.Caption(), u"title\r\n\r\nline\r\nend\r\n");
  EXPECT_EQ(::SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), 5);
}

TEST_F(UiLayer, ProgressBarKeepsItsPosition) {
  TProgressBar bar;
  // Created hidden: the position is still readable, starts at 0 and holds what was set.
  bar.Create({.parent = &form, .bounds = {0, 0, 100, 12}, .visible = false});
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(42);
  EXPECT_EQ(bar.Position(), 42);
  EXPECT_FALSE(bar.Visible());
}

}  // namespace
}  // namespace stp::ui
