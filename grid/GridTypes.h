#pragma once
// The small vocabulary the grid classes share: colours, sets of options and
// states, alignment, and the notification callbacks. The toolkit's types
// are named here, so the rest of the folder speaks one language: a colour is
// a QColor, a picture a QImage, a string list a QStringList; the two that
// need behaviour of their own are classes beside this file, TFont (a QFont
// with its colour and a change notice, Font.h) and TPopupMenu (a QMenu with
// AutoPopup, PopupMenu.h).

#include <QColor>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>

// A set of enumeration members, stored as bits (at most 32 members).
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E m : members)
            bits_ |= bit(m);
    }

    constexpr bool contains(E m) const { return (bits_ & bit(m)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    static constexpr TSet fromBits(std::uint32_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr TSet& operator+=(E m)
    {
        bits_ |= bit(m);
        return *this;
    }
    constexpr TSet& operator-=(E m)
    {
        bits_ &= ~bit(m);
        return *this;
    }
    constexpr TSet operator+(E m) const { return TSet(*this) += m; }
    constexpr TSet operator-(E m) const { return TSet(*this) -= m; }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t bit(E m) { return std::uint32_t(1) << static_cast<int>(m); }
    std::uint32_t bits_ = 0;
};

// Colours. The grid's default colours are fixed values so that a picture of
// the grid looks the same on every desktop.
using TColor = QColor;
inline const TColor clBlack{0, 0, 0};
inline const TColor clWhite{0xFF, 0xFF, 0xFF};
inline const TColor clSilver{0xC0, 0xC0, 0xC0};
inline const TColor clWindow{0xFF, 0xFF, 0xFF};
inline const TColor clWindowText{0, 0, 0};
inline const TColor clBtnFace{0xF0, 0xF0, 0xF0};
inline const TColor clHighlight{0x00, 0x78, 0xD7};
inline const TColor clHighlightText{0xFF, 0xFF, 0xFF};

// A picture; an empty (null) image means "no picture".
using TBitmap = QImage;
using TStringList = QStringList;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateMember { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateMember>;

enum TShiftStateMember { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateMember>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Key codes as the grid's key handlers see them.
enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F2 = 113
};

// "Something happened", with the object it happened to.
using TNotifyEvent = std::function<void(QObject* Sender)>;
