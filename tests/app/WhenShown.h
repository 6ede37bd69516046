#pragma once

// Runs a script on a window of type W once it is shown, from the event loop of its showing
// (a modal showing's own loop), and hides the window afterwards when the script left it
// open, so that a modal showing always ends.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

template <class W>
class WhenShown final : public QObject {
public:
    explicit WhenShown(std::function<void(W&)> script) : m_script(std::move(script)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<W*>(watched);
        if (event->type() != QEvent::Show || !window)
            return false;
        QTimer::singleShot(0, window, [this, shown = QPointer<W>(window)] {
            m_script(*shown);
            if (shown && shown->isVisible())
                shown->hide();
        });
        return false;
    }

private:
    std::function<void(W&)> m_script;
};
