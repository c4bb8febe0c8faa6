#pragma once
#include <QObject>
#include <QSize>

class QScrollBar;
class QWidget;

// The large windows (start, record editor, new archive, choosers, registry
// export) hold their content on one panel of fixed size, drawn for a window
// of 1016 x 713 points. CentredPanel keeps that panel centred while the
// window is larger, and when the window is smaller (a small screen, or a
// window restored from maximised and shrunk by the user) it shows scroll bars
// along the window's right and bottom edges, so that no part of the panel is
// out of reach: the bars and the mouse wheel move it, and a box that takes the
// keyboard focus (Tab, Enter) is brought into view.
class CentredPanel : public QObject
{
    Q_OBJECT
public:
    // Watches 'window' (and is owned by it); 'panel' is its child.
    CentredPanel(QWidget *window, QWidget *panel);

    // The bars, made when first needed; hidden while the panel fits.
    QScrollBar *Horizontal() const { return m_horizontal; }
    QScrollBar *Vertical() const { return m_vertical; }

    // Lays the panel out again for the window's size.
    void Arrange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollBar *Bar(QScrollBar *&bar, int orientation);
    // Where the panel lies (window coordinates) for the bars' values.
    void Place();
    void Reveal(QWidget *focus);

    QWidget *m_window;
    QWidget *m_panel;
    QScrollBar *m_horizontal = nullptr; // children of the window
    QScrollBar *m_vertical = nullptr;
    QSize m_shown; // the part of the window the bars leave
};
