#pragma once
#include <QDialog>

// While an object of this class lives, the windows that take part make their
// contents (boxes, lists, buttons, pictures) only when they are first shown;
// a window made at any other time makes them at once, in its constructor.
//
// The start-up makes every window, but the start-up instance of a per-use
// window is never shown: each use makes a window of its own. Making the
// contents of those instances cost a fifth of the start-up, and the toolkit
// polishes every widget made before the first window is on screen.
//
// A window takes part by making its contents in one function, called from
// its constructor through MakeNow() and from setVisible(true) when it has
// not run yet. Nothing may reach the contents of a window made while an
// object of this class lived before the window is shown.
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

// A per-use window that takes part. Its constructor, having set the window's
// name, title, size and formats, calls MakeContentsNowOrWhenShown() last;
// MakeContents() makes the boxes, lists and buttons, once.
class LaterContentsDialog : public QDialog
{
public:
    // Makes the window's contents first if they are not made yet.
    void setVisible(bool visible) override;

protected:
    using QDialog::QDialog;

    virtual void MakeContents() = 0;
    void MakeContentsNowOrWhenShown();
    bool ContentsMade() const { return m_contentsMade; }

private:
    void makeContentsOnce();
    bool m_contentsMade = false;
};
