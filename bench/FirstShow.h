#pragma once
// Shared by the two start-up probes (the program's start-up and an empty Qt
// window): ends the run as soon as the first window has been painted and
// tells the benchmark when that was.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

// Tells the benchmark that the run reached a named point, and when.
inline void ReportMark(const char *name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("mark-ns %s %lld\n", name,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

class FirstShowWatch : public QObject
{
public:
    // Watches every event of the application.
    static void Install()
    {
        static FirstShowWatch watch;
        QCoreApplication::instance()->installEventFilter(&watch);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            // The window's paint pass (children included) and its flush end
            // before the event loop runs this: the window is then on screen.
            QTimer::singleShot(0, [] {
                ReportMark("shown");
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};
