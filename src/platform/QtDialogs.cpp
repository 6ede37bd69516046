#include "platform/QtDialogs.h"

#include "platform/Colors.h"
#include "platform/EventWait.h"
#include "platform/InputHold.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QSpacerItem>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

QtDialogs::QtDialogs()
{
    QObject::connect(qApp, &QApplication::focusChanged, &m_watch, [this] {
        if (QWidget* active = QApplication::activeWindow())
            m_lastActive = active;
    });
}

QWidget* QtDialogs::dialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (m_lastActive && m_lastActive->isVisible())
        return m_lastActive;
    return nullptr;
}

namespace {

QMessageBox::StandardButtons standardButtons(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok: return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None: return QMessageBox::NoIcon;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box is as wide as its text, and the window manager cuts a longer title short
// ("Err…file"): the box is widened so its whole title shows, with room for the title bar's
// icon and buttons.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleBarExtras = 8 * QFontMetrics(titleFont).height();
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A word longer than a box's line (a path, the start of a cut record) would run past the box's
// edge, cut off: a zero-width space every so many characters lets the box wrap it there.
QString breakLongWords(const QString& text)
{
    constexpr int LongestPiece = 60;
    QString broken;
    broken.reserve(text.size() + text.size() / LongestPiece);
    int run = 0;
    for (const QChar c : text) {
        broken += c;
        if (c.isSpace())
            run = 0;
        else if (++run >= LongestPiece && !c.isHighSurrogate()) { // never inside a pair
            broken += QChar(0x200B);
            run = 0;
        }
    }
    return broken;
}

// A message box sizes itself in steps: its text is wrapped at the width the first step
// found, and the layout request that follows sizes the box again (a few pixels shorter). Left
// to run once the box is on the screen, that second step resizes a mapped window with the
// position Qt last heard from the server, which on a busy machine is still where the window
// was created: the box jumps to the screen's corner with its title bar off the screen. So the
// steps are run here, before the window is mapped, until the size holds.
//
// A box with no window of ours to stand over is then centred on its screen, on its own. Left to
// itself, Qt makes a parentless box transient for whichever window last had the focus, and
// the window manager centres it over that one, which can be a box just closed or a window
// not placed yet.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        settleSize();
        if (parentWidget() || !screen())
            return;
        if (QWindow* window = windowHandle())
            window->setTransientParent(nullptr);
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(screen()->availableGeometry().center());
        move(placed.topLeft());
    }

private:
    void settleSize()
    {
        for (int step = 0; step < 4; ++step) {
            const QSize before = size();
            // Activates the layout, then the box sizes itself to it.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &request);
            if (size() == before)
                return;
        }
    }
};

} // namespace

void QtDialogs::prepare()
{
    // A box never shown: making it looks its icon up and lays it out as the first real one
    // would; the style and the icon loader keep what they found for the run.
    for (const Icon icon : {Icon::Question, Icon::Information, Icon::Warning, Icon::Critical}) {
        QMessageBox box(messageIcon(icon), QStringLiteral(" "), QStringLiteral(" "), standardButtons(Buttons::YesNo));
        makeRoomForTitle(box);
        box.ensurePolished();
        box.adjustSize();
    }
}

// Each box and dialog runs an event loop of its own until it is answered: it counts as a
// wait (EventWait.h), so nothing put off until no wait runs (a window's close) runs inside
// it, under the handler that asked. One shown while the operator's input is held
// (InputHold.h) takes what is typed while it shows, but nothing typed before it appeared:
// that is set aside first.
Dialogs::Answer QtDialogs::messageBox(const QString& text, const QString& title, Buttons buttons,
                                      Icon icon)
{
    UserInputHold::setAsideQueuedInput();
    MessageBox box(messageIcon(icon), title, breakLongWords(text), standardButtons(buttons), dialogParent());
    makeRoomForTitle(box);
    const EventWaitScope wait;
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultAnswer)
{
    bool ok = false;
    UserInputHold::setAsideQueuedInput();
    const EventWaitScope wait;
    const QString answer =
        QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, defaultAnswer, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<quint32> QtDialogs::chooseColor(quint32 initial)
{
    UserInputHold::setAsideQueuedInput();
    const EventWaitScope wait;
    const QColor chosen = QColorDialog::getColor(qcolorFromColorValue(initial), dialogParent());
    if (!chosen.isValid())
        return std::nullopt;
    return colorValueFromQColor(chosen);
}

std::optional<QString> QtDialogs::openFileName(const QString& title, const QString& folder,
                                               const QString& filter)
{
    UserInputHold::setAsideQueuedInput();
    const EventWaitScope wait;
    const QString path = QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& proposedPath,
                                               const QString& filter)
{
    UserInputHold::setAsideQueuedInput();
    const EventWaitScope wait;
    const QString path = QFileDialog::getSaveFileName(dialogParent(), title, proposedPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
