; FONT.COM: the font of an EGA's or VGA's text modes, for tests in DOSBox.
;
;   FONT NAME   writes NAME: block 0 of the character generator, plane 2 of
;               display memory, 256 glyph slots of GlyphSlotBytes; the adapter
;               is left in its text mode's addressing, as the BIOS sets it
;
; Exit code 0, or 1 without a name or for a file it cannot write.

%include "pc_services.inc"

        cpu     8086
        org     100h

FontDumpBytes       equ 256 * GlyphSlotBytes
ExitDone            equ 0
ExitFailed          equ 1

; ----------------------------------------------------------------------------
; Start: the program: reads the name, copies the glyphs, writes them.
;
; Call with:  the command tail at PspTail
; Returns:    never; ends with ExitDone or ExitFailed
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     si, PspTail
        call    SkipBlanks
        call    CutName
        jc      Fail
        push    dx
        call    ShowFontPlane
        push    ds
        pop     es
        push    ds
        mov     ax, FontSegment
        mov     ds, ax
        xor     si, si
        mov     di, Buffer
        mov     cx, FontDumpBytes / 2
        rep     movsw
        pop     ds
        ; The memory window of the mode: B000h in mode 7, B800h in the others.
        mov     ax, GraphicsMiscellaneous + ColourTextMiscellaneous * 256
        push    ds
        mov     bx, BiosDataSegment
        mov     ds, bx
        cmp     byte [BiosVideoMode], MonoTextMode
        pop     ds
        jne     .window
        mov     ax, GraphicsMiscellaneous + MonoTextMiscellaneous * 256
.window:
        call    ShowTextPlanes
        pop     dx
        mov     si, Buffer
        mov     cx, FontDumpBytes
        call    WriteFile
        jc      Fail
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt
Fail:
        mov     ax, (DosTerminate << 8) | ExitFailed
        int     DosInt

%include "character_generator.inc"
%include "helper_routines.inc"

Buffer:
