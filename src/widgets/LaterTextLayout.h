#pragma once

class QObject;

// While an object of this class lives, a line edit or a plain text box that
// is not on screen does not lay out its text again when its font changes; it
// does so when it is first shown or painted.
//
// Such a box lays out its text in a new font at once, and that loads the
// font (a font configuration match and a face opened). The windows are all
// made at start-up and set fonts on dozens of boxes that are shown much
// later or never. The font itself is set as usual: font(), the box's size
// hints and everything measured with them are the same as without this;
// only the box's own text layout waits.
class TextLayoutWhenShown
{
public:
    TextLayoutWhenShown();
    ~TextLayoutWhenShown();

    TextLayoutWhenShown(const TextLayoutWhenShown &) = delete;
    TextLayoutWhenShown &operator=(const TextLayoutWhenShown &) = delete;

private:
    QObject *m_filter;
};
