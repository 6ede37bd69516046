// The real message box: it takes its final size before it is mapped (a box resized on the
// screen is sent with the position Qt last heard of, which on a busy machine is the corner it
// was created in), a box with no window under it is centred on its screen, and a word too
// long for a line (a cut record, a path) is wrapped, not cut off at the box's edge.

#include "platform/QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts the resizes a message box gets while its window is on the screen.
class ResizesOnScreen : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Resize && box->windowHandle() && box->windowHandle()->isVisible())
            ++count;
        return false;
    }
};

struct Shown {
    QRect geometry;
    QRect screen;
    int labelWidth = 0;
    int labelLeast = 0; // the width its longest unbreakable piece needs
    QString labelText;
};

// Shows one box, looks at it once its events have run, and closes it.
Shown showAndClose(const QString& text, const QString& title, ResizesOnScreen& resizes)
{
    Shown shown;
    QTimer::singleShot(150, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.geometry = box->geometry();
        shown.screen = box->screen()->availableGeometry();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.labelWidth = label->width();
            shown.labelLeast = label->minimumSizeHint().width();
            shown.labelText = label->text();
        }
        box->done(QMessageBox::Ok);
    });
    qApp->installEventFilter(&resizes);
    QtDialogs dialogs;
    dialogs.messageBox(text, title, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    qApp->removeEventFilter(&resizes);
    return shown;
}

TEST(QtDialogsTest, MessageBoxIsSizedBeforeItIsMappedAndCentredOnItsScreen)
{
    const QString longLine = QStringLiteral("\"W5HUGE\",\"") + QString(300, QLatin1Char('x'));
    const struct {
        QString text;
        QString title;
    } cases[] = {
        {QStringLiteral("Dupe"), QStringLiteral("Error")},
        {QStringLiteral("The last line of log.txt was cut short and was not loaded:\n\n") + longLine
             + QStringLiteral("\n\n(and 1,048,270 more characters)"),
         QStringLiteral("Unfinished Contact Removed")},
        {QString(60, QLatin1Char('w')), QStringLiteral("A title much longer than the text under it in the box")},
        {QStringLiteral("Could not write /tmp/") + QString(200, QLatin1Char('d')) + QStringLiteral("/log.txt"),
         QStringLiteral("Error")},
        // Characters of two UTF-16 units where a long word is broken: never split.
        {QString(59, QLatin1Char('a')) + QString::fromUtf8("\U0001F4FB\U0001F4FB").repeated(40), QStringLiteral("Radio")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ResizesOnScreen resizes;
        const Shown shown = showAndClose(c.text, c.title, resizes);
        ASSERT_TRUE(shown.geometry.isValid()) << "no box was shown";
        EXPECT_EQ(resizes.count, 0) << "the box was resized once on the screen";
        EXPECT_GT(shown.labelWidth, 0);
        EXPECT_LE(shown.labelLeast, shown.labelWidth) << "the text runs past the box's edge";
        EXPECT_TRUE(shown.labelText.isValidUtf16()) << "a character was split";
        EXPECT_EQ(QString(shown.labelText).remove(QChar(0x200B)), c.text) << "the text was changed";
        // Centred as its frame is known before it is shown: within a title bar's height.
        EXPECT_LE(std::abs(shown.geometry.center().x() - shown.screen.center().x()), 25);
        EXPECT_LE(std::abs(shown.geometry.center().y() - shown.screen.center().y()), 25);
    }
}

} // namespace
