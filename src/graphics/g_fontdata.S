/* The three TrueType faces, built into the program's data. The paths come from CMake. */

#define FACE(name, path)          \
    .global name;                 \
    .type name, %object;          \
    .balign 16;                   \
name:                             \
    .incbin path;                 \
    .global name##_end;           \
    .type name##_end, %object;    \
name##_end:                       \
    .byte 0

    .section .rodata.tessix_fonts, "a"
FACE(tessix_font_bold, TESSIX_FONT_BOLD)
FACE(tessix_font_regular, TESSIX_FONT_REGULAR)
FACE(tessix_font_wide, TESSIX_FONT_WIDE)

    .section .note.GNU-stack, "", %progbits
