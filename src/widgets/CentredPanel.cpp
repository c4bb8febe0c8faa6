#include "widgets/CentredPanel.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

CentredPanel::CentredPanel(QWidget *window, QWidget *panel)
    : QObject(window)
    , m_window(window)
    , m_panel(panel)
{
    window->installEventFilter(this);
    panel->installEventFilter(this); // a panel given its size later
    // A box that takes the focus while part of the panel is out of the
    // window is brought into view, as in any scrolled form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_panel->isAncestorOf(now) && m_window->isVisible())
            Reveal(now);
    });
}

QScrollBar *CentredPanel::Bar(QScrollBar *&bar, int orientation)
{
    if (!bar) {
        bar = new QScrollBar(Qt::Orientation(orientation), m_window);
        bar->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("sbrOrizzontale")
                                                         : QStringLiteral("sbrVerticale"));
        bar->setFocusPolicy(Qt::NoFocus); // Tab goes through the panel's boxes only
        connect(bar, &QScrollBar::valueChanged, this, &CentredPanel::Place);
    }
    return bar;
}

void CentredPanel::Arrange()
{
    const QSize window = m_window->size();
    const QSize panel = m_panel->size();
    const int extent = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    // A bar along one edge takes room from the other direction: settle both.
    bool across = false, down = false;
    for (int i = 0; i < 3; ++i) {
        across = panel.width() > window.width() - (down ? extent : 0);
        down = panel.height() > window.height() - (across ? extent : 0);
    }
    const int shownWidth = window.width() - (down ? extent : 0);
    const int shownHeight = window.height() - (across ? extent : 0);
    m_shown = QSize(shownWidth, shownHeight);

    const auto set = [this](QScrollBar *&bar, int orientation, bool needed, int range, int page, QRect geometry) {
        if (!needed) {
            if (bar) {
                bar->hide();
                bar->setValue(0);
            }
            return;
        }
        QScrollBar *b = Bar(bar, orientation);
        b->setRange(0, range);
        b->setPageStep(page);
        b->setSingleStep(20);
        b->setGeometry(geometry);
        b->raise();
        b->show();
    };
    set(m_horizontal, Qt::Horizontal, across, panel.width() - shownWidth, shownWidth,
        QRect(0, window.height() - extent, shownWidth, extent));
    set(m_vertical, Qt::Vertical, down, panel.height() - shownHeight, shownHeight,
        QRect(window.width() - extent, 0, extent, shownHeight));
    Place();
}

void CentredPanel::Place()
{
    const bool across = m_horizontal && m_horizontal->isVisibleTo(m_window);
    const bool down = m_vertical && m_vertical->isVisibleTo(m_window);
    // Centred in what the bars leave of the window.
    const int x = across ? -m_horizontal->value() : qMax(0, (m_shown.width() - m_panel->width()) / 2);
    const int y = down ? -m_vertical->value() : qMax(0, (m_shown.height() - m_panel->height()) / 2);
    m_panel->move(x, y);
}

void CentredPanel::Reveal(QWidget *focus)
{
    // The box with a small margin, in the panel's coordinates, against the
    // part of the panel the window shows.
    const QRect box = QRect(focus->mapTo(m_panel, QPoint(0, 0)), focus->size()).adjusted(-8, -8, 8, 8);
    const auto bring = [](QScrollBar *bar, int from, int length) {
        if (!bar || !bar->isVisibleTo(bar->parentWidget()))
            return;
        const int first = bar->value(), last = bar->value() + bar->pageStep();
        if (from < first)
            bar->setValue(from);
        else if (from + length > last)
            bar->setValue(qMin(from, from + length - bar->pageStep()));
    };
    bring(m_horizontal, box.x(), box.width());
    bring(m_vertical, box.y(), box.height());
}

bool CentredPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::Resize)
            Arrange();
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::StyleChange:
            Arrange();
            break;
        case QEvent::Wheel: {
            // The wheel over any part of the panel that does not scroll by
            // itself reaches the window: it moves the panel.
            auto *wheel = static_cast<QWheelEvent *>(event);
            const QPoint delta = wheel->angleDelta();
            const bool sideways = (wheel->modifiers() & Qt::ShiftModifier) || delta.x() != 0;
            QScrollBar *bar = sideways ? m_horizontal : m_vertical;
            if (!bar || !bar->isVisibleTo(m_window))
                bar = m_vertical && m_vertical->isVisibleTo(m_window) ? m_vertical : m_horizontal;
            const int turn = delta.x() != 0 ? delta.x() : delta.y(); // 120 a notch
            if (bar && bar->isVisibleTo(m_window) && turn != 0) {
                int by = -turn * 3 * bar->singleStep() / 120; // three steps a notch
                if (by == 0)
                    by = turn > 0 ? -1 : 1;
                bar->setValue(bar->value() + by);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
