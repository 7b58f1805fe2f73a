#pragma once
// Dialog drawing: framed dialogs with a title bar, wrapped text and left/right choices, dialogs
// in one pane, dialogs with a picture, banners along the view area, filled message blocks and
// the text-message pop-up; and the word wrapper that breaks a text into lines no wider than a
// number of pixels. Texts are in the current language's form (null = none). The drawers share
// static work buffers: call them from the view task's thread only.

#include "graphics/g_fonts.h"
#include "graphics/g_types.h"

enum JUSTIFICATION : U32 {
    JUSTIFICATION_NOT_USED = 0,
    JUSTIFICATION_LEFT = 1,
    JUSTIFICATION_RIGHT = 2,
    JUSTIFICATION_CENTER = 3,
    JUSTIFICATION_TOP = 4,
    JUSTIFICATION_BOTTOM = 5,
    JUSTIFICATION_TOP_CENTER = 6,
    JUSTIFICATION_BOTTOM_CENTER = 7,
    JUSTIFICATION_SCREEN_CENTER = 8,
    JUSTIFICATION_BT_SCAN_SPECIAL = 9,
};

enum INFO_ICON_TYPE : U32 {
    INFO_ICON_NONE = 0,
    INFO_ICON_INCOMING_CALL = 1,
    INFO_ICON_MISSED_CALL = 2,
    INFO_ICON_MESSAGE = 3,
    INFO_ICON_MESSAGE_ATTACHMENT = 4,
};

// One wrapped line: it points into the caller's text, nothing is copied.
struct LINEOFTEXT {
    const char* pcStartOfText;
    U8 u8NumberOfCharsInLine;  // bytes, 2 per character in wide text
    U16 u16WidthOfLine;
    BOOLEAN bIndent;  // continuation line of an indented left-justified text
};

// Arrays of wrapped lines hold this many entries; the wrapper never fills more.
constexpr U32 U_DIALOG_MAX_LINES = 20;

extern const ICON Zvl_Zorvu_Action_Arrow;
extern const ICON Zvl_Zorvu_Action_Arrow_Left;
extern const ICON Zvl_Zorvu_Footer_Up;
extern const ICON Zvl_Zorvu_Footer_Down;
extern const ICON Zvl_Zorvu_Footer_Both;

// Fills pLines (U_DIALOG_MAX_LINES entries) with the lines of pText wrapped at u16Width pixels in
// pFont and returns their count; text beyond the last line is dropped. Words break at spaces and
// after a "\n" written at the end of a word; a word wider than a line is cut. In the wide Asian
// languages lines break between any two characters.
U16 U_DIALOG_u16ExtractTextIntoLines(const char* pText, LINEOFTEXT* pLines, const FONT_DEF* pFont,
                                     U16 u16Width, BOOLEAN bLeftJustifyIndent);
// Pixel width of the widest space-separated word (0 for none).
U32 U_DIALOG_u32GetMaxWordLength(const char* pText, const FONT_DEF* pFont);

void U_DIALOG_vDrawBorderAndTitle(BITMAP* pBitmap, const POINT* pAnchor, const char* pTitle,
                                  JUSTIFICATION TitleJustification, U32 u32Width, U32 u32Height,
                                  U32 u32MessageHeight, BOOLEAN bTrailer);
// Overrides of 0 mean none.
void U_DIALOG_vDrawGenericDialog(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLines,
                                 U32 u32MessageWidth, const FONT_DEF* pFont, const char* pLeftLabel,
                                 const char* pRightLabel, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                 U32 u32LineCount, BOOLEAN bTrailer, U32 u32WidthOverride,
                                 U32 u32ExtraLeftMargin, U32 u32HeightOverride);
void U_DIALOG_vDrawGenericDialogWithImage(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLines,
                                          U32 u32MessageWidth, const FONT_DEF* pFont, const char* pLeftLabel,
                                          const char* pRightLabel, JUSTIFICATION TextJustification,
                                          JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          U32 u32LineCount, BOOLEAN bTrailer, U32 u32WidthOverride,
                                          const ICON* pIcon);
void U_DIALOG_vDrawDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pText,
                                     const FONT_DEF* pFont, const char* pLeftLabel, const char* pRightLabel,
                                     JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                     BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                     U32 u32WidthOverride);
// Sized to its text, without title or choices; the icons are not drawn.
void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                          const ICON* pLeftHandIcon, const ICON* pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification);
void U_DIALOG_vDraw2SentenceDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pText1,
                                              const char* pText2, const FONT_DEF* pFont,
                                              const char* pLeftLabel, const char* pRightLabel,
                                              JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                              BOOLEAN NoOption, BOOLEAN YesOption);
void U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(
    BITMAP* pBitmap, const char* pTitle, const ICON* pIcon, const char* pText1, const char* pText2,
    const FONT_DEF* pFont, const char* pLeftLabel, const char* pRightLabel, JUSTIFICATION TextJustification,
    JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption, U32 u32Width, U32 u32Height);
void U_DIALOG_vDrawDialogWithFixedImage(BITMAP* pBitmap, const char* pTitle, const char* const* ppTexts,
                                        U32 u32TextCount, const FONT_DEF* pFont, const char* pLeftLabel,
                                        const char* pRightLabel, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                        BOOLEAN bTrailer, U32 u32WidthOverride, const ICON* pIcon);
// Draws at most the first six lines of pLines; u32LineCount must not exceed 7.
void U_DIALOG_vDrawTextMsgPopup(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLines,
                                U32 u32LineCount, const FONT_DEF* pFont, U32 u32ArrowKind,
                                U32 u32MessageCount, BOOLEAN bAttachment);
void U_DIALOG_vDrawLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pText,
                                          const FONT_DEF* pFont, const char* pLeftLabel,
                                          const char* pRightLabel, JUSTIFICATION TextJustification,
                                          JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          BOOLEAN bTrailer, U32 u32WidthOverride, S32 s32PaneLeft,
                                          S32 s32PaneRight, const ICON* pStatementIcon, const ICON* pLeftIcon,
                                          const ICON* pRightIcon);
void U_DIALOG_vDraw2SentenceLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pText1,
                                                   const char* pText2, const FONT_DEF* pFont,
                                                   const char* pLeftLabel, const char* pRightLabel,
                                                   JUSTIFICATION TextJustification,
                                                   JUSTIFICATION BoxJustification, BOOLEAN NoOption,
                                                   BOOLEAN YesOption, BOOLEAN bTrailer, U32 u32WidthOverride,
                                                   S32 s32PaneLeft);
// The alarm banner at the top of the view area, above the cursor information box.
void U_DIALOG_vDrawDialogAlarm(BITMAP* pBitmap, const char* pString);
// A banner along the bottom of the view area, 34 pixels high for one line, 34n + 12 for n.
void U_DIALOG_vDrawDialogGenericNotification(BITMAP* pBitmap, const char* pString);
// The same banner; with an icon one line only, cut with "..." when the text does not fit.
void U_DIALOG_vDrawDialogGenericNotificationWithIcon(BITMAP* pBitmap, const char* pString,
                                                     INFO_ICON_TYPE eIcon);
// A filled box with the text wrapped at u32BoxWidth; returns its height. A box justification
// other than top, bottom or centre is fatal.
U32 U_DIALOG_u32DrawMessageBlock(BITMAP* pBitmap, const char* pText, const FONT_DEF* pFont, U32 u32Gap,
                                 JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                 const POINT* pAnchor, U32 u32BoxWidth, COLOR colorBackground,
                                 COLOR colorText);
void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* pBitmap, const char* pText, const FONT_DEF* pFont, U32 u32Gap,
                                        JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                        const POINT* pAnchor, U32 u32BoxWidth, COLOR colorBackground,
                                        COLOR colorText, COLOR colorOutline);

// Where and how high the last text-message pop-up was drawn.
void U_DIALOG_vGetPopupBox(POINT* pAnchor, U32* pu32Height);
