// A Ctrl hot key drops its own key press and nothing after it. Whatever had the focus when it
// was pressed (the call field, the log list "Recent Contacts", a button), whatever window it
// opened or did not open, and whether or not the combination types a character: once that
// window is closed as the operator closes it, the next contact typed into the call field is
// logged whole.

#include "ShellFixture.h"

#include "core/QStringPrinter.h"
#include "keying/windows/CWFrm.h"
#include "keying/windows/PhoneFrm.h"
#include "rig/windows/RigControlfrm.h"
#include "rig/windows/frmBandPlan.h"
#include "rig/windows/frmRigTune.h"
#include "spots/windows/PacketSpotfrm.h"
#include "spots/windows/SpectrumMap.h"

#include <QPointer>
#include <QWindow>
#include <ostream>

namespace {

template <class W>
std::function<void(QWidget&)> clickOn(QPushButton* W::*button)
{
    return [button](QWidget& window) { QTest::mouseClick(static_cast<W&>(window).*button, Qt::LeftButton); };
}

// The spectrum map has no button to leave it: the operator closes it by its title bar.
void closeByTitleBar(QWidget& window) { window.windowHandle()->close(); }

struct HotKey {
    const char* name;
    Qt::Key key;
    const QMetaObject* window; // the window it opens; null for a key that opens none
    std::function<void(QWidget&)> close;

    friend void PrintTo(const HotKey& k, std::ostream* out) { *out << k.name; }
};

const HotKey HotKeys[] = {
    {"CtrlB", Qt::Key_B, &SpectrumMap::staticMetaObject, closeByTitleBar},
    {"CtrlC", Qt::Key_C, &CWFrm::staticMetaObject, clickOn(&CWFrm::Command1)},
    {"CtrlS", Qt::Key_S, &CWFrm::staticMetaObject, clickOn(&CWFrm::Command1)},
    {"CtrlF", Qt::Key_F, &frmBandPlan::staticMetaObject, clickOn(&frmBandPlan::Command7)},
    {"CtrlG", Qt::Key_G, &frmRigTune::staticMetaObject, clickOn(&frmRigTune::cmdDone)},
    {"CtrlP", Qt::Key_P, &PhoneFrm::staticMetaObject, clickOn(&PhoneFrm::Command1)},
    {"CtrlD", Qt::Key_D, &PacketSpotfrm::staticMetaObject, clickOn(&PacketSpotfrm::cmdDone)},
    {"CtrlR", Qt::Key_R, &RigControlfrm::staticMetaObject, clickOn(&RigControlfrm::cmdDone)},
    {"CtrlKOpensNothing", Qt::Key_K, nullptr, {}},
    {"CtrlHomeTypesNothing", Qt::Key_Home, nullptr, {}},
};

enum class Focus { CallField, RecentContacts, Button };

std::string focusName(Focus focus)
{
    switch (focus) {
    case Focus::CallField: return "InTheCallField";
    case Focus::RecentContacts: return "InRecentContacts";
    case Focus::Button: return "OnAButton";
    }
    return {};
}

void PrintTo(Focus focus, std::ostream* out) { *out << focusName(focus); }

// Closes the hot key's window as the operator does, once it shows: a modal one from within
// its own showing, a modeless one once the key is done.
class OperatorCloses final : public QObject {
public:
    explicit OperatorCloses(const HotKey& hotKey) : m_hotKey(hotKey) { qApp->installEventFilter(this); }

    bool shown = false;
    // The window, while it is loaded: one shown modally is unloaded once it closes.
    QPointer<QWidget> window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || shown || !m_hotKey.window || watched->metaObject() != m_hotKey.window)
            return false;
        shown = true;
        window = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [this] {
            if (window)
                m_hotKey.close(*window);
        });
        return false;
    }

private:
    const HotKey& m_hotKey;
};

class HotKeyThenCall : public ShellTest, public ::testing::WithParamInterface<std::tuple<HotKey, Focus>> {};

TEST_P(HotKeyThenCall, TheNextCallTypedIsLoggedWhole)
{
    const auto& [hotKey, focus] = GetParam();
    writeBytes(work(QStringLiteral("BandPlan.txt")), "\"March 5, 2012\"\r\n\"40\",\"E\",\"CW\",7,7.125\r\n");
    writeLog({{QStringLiteral("K5ABC"), QStringLiteral("HARR")}, {QStringLiteral("N5XYZ"), QStringLiteral("BEXA")}});
    MainForm& w = openOut();
    w.cmdLogOn_Click();
    switch (focus) {
    case Focus::CallField: break;
    case Focus::RecentContacts:
        clickRow(w, 0);
        ASSERT_EQ(QApplication::focusWidget(), w.ListView1);
        break;
    case Focus::Button: focusIn(&w, w.cmdLogOn); break;
    }

    OperatorCloses closes(hotKey);
    QTest::keyClick(QApplication::focusWidget(), hotKey.key, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (hotKey.window) {
        ASSERT_TRUE(closes.shown) << "the hot key opened its window";
        EXPECT_TRUE(!closes.window || closes.window->isHidden()) << "the operator closed it";
    }

    // The window manager hands the activation back; the operator clicks into the call field.
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.txtCall, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.txtCall);
    QTest::keyClicks(w.txtCall, QStringLiteral("w5ccc"));
    EXPECT_EQ(w.txtCall->text(), "W5CCC");
    keys(QStringLiteral("{Tab}579{Tab}harr"));
    EXPECT_EQ(w.txtRSTR->text(), "579");
    EXPECT_EQ(w.txtSec->text(), "HARR");
    keys(QStringLiteral("{Enter}"));
    const QList<QByteArray> lines = logBytes().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.back().startsWith("\"W5CCC\",\"599\",\"579\",\"\",\"HARR\",")) << lines.back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(HotKeys, HotKeyThenCall,
                         ::testing::Combine(::testing::ValuesIn(HotKeys),
                                            ::testing::Values(Focus::CallField, Focus::RecentContacts, Focus::Button)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + focusName(std::get<1>(info.param));
                         });

} // namespace
