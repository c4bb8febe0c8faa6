#pragma once
#include <QDialog>

// While an object of this class lives, the windows that take part make their
// contents (boxes, lists, buttons, pictures) only when they are first shown;
// a window made at any other time makes them at once, in its constructor.
//
// The start-up makes every window, but the start-up instance of a per-use
// window is never shown: each use makes a window of its own. The record
// editor is shown only once an archive has been chosen. Making the contents
// of those windows cost a fifth of the start-up, and the toolkit polishes
// every widget made before the first window is on screen.
//
// A window takes part through LaterContents below. Nothing may reach the
// contents of a per-use window made while an object of this class lived
// before the window is shown; a long-lived window that others reach before
// showing it makes its contents first where they are reached.
class ContentsWhenShown
{
public:
    ContentsWhenShown();
    ~ContentsWhenShown();

    ContentsWhenShown(const ContentsWhenShown &) = delete;
    ContentsWhenShown &operator=(const ContentsWhenShown &) = delete;

    // Whether a window being made now makes its contents at once.
    static bool MakeNow();
};

// A window that takes part. Its constructor, having set the window's name,
// title, size and formats, calls MakeContentsNowOrWhenShown() last;
// MakeContents() makes the boxes, lists and buttons, once: when the window
// is first shown, or at once when it is not made at start-up. A window whose
// contents are reached before it is shown makes them first through
// MakeContentsOnce().
template<typename Window>
class LaterContents : public Window
{
public:
    void setVisible(bool visible) override
    {
        if (visible)
            MakeContentsOnce();
        Window::setVisible(visible);
    }

protected:
    using Window::Window;

    virtual void MakeContents() = 0;

    void MakeContentsNowOrWhenShown()
    {
        if (ContentsWhenShown::MakeNow())
            MakeContentsOnce();
    }

    void MakeContentsOnce()
    {
        if (m_contentsMade)
            return;
        m_contentsMade = true;
        MakeContents();
    }

    bool ContentsMade() const { return m_contentsMade; }

private:
    bool m_contentsMade = false;
};

using LaterContentsDialog = LaterContents<QDialog>;
