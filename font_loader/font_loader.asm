; ============================================================================
; Quillet font loader: the head of a generated file that carries its code
; page's font.
;
; DOS loads the whole file at 100h and starts it here.  On an EGA or VGA in a
; text mode whose characters are 16 or 14 scan lines high, the loader keeps
; the font the character generator holds, loads the carried glyphs of that
; height in its place through the BIOS (INT 10h function 11h) and asks DOS to
; come back to it when the program ends, to put the kept font back.  On any
; other screen (CGA, MDA, Hercules, whose font is fixed, or a graphics mode)
; it loads nothing.  Either way it then moves the generated file down to 100h,
; where it is byte for byte the file without the font, and starts it as DOS
; would have.
;
; Assembled with NASM for the 8086 (cpu 8086 rejects any later instruction).
;
; Memory map while the loader runs (CS = DS = ES = SS, set by DOS):
;
;   0000h - 00FFh   program segment prefix; its terminate address at 0Ah
;   0100h - ...     this loader, LoaderSize bytes, its header at 102h
;   ...             the glyphs: GlyphCount of TallGlyphHeight bytes, then
;                   GlyphCount of ShortGlyphHeight bytes
;   ...             the generated file, LoaderProgramSize bytes
;   MoverAddress    the mover: the last instructions, out of the way of the
;                   move, which the size limit keeps below it
;   ... - FFFFh     the stack DOS placed at the top of the segment
;
; and in the 64 KiB segment after the program's (KeptSegment, the next one
; DOS gave the program), when a font is loaded:
;
;   0000h - ...     the restorer, copied there from RestorerStart
;   KeptGlyphs      the font the character generator held, GlyphCount glyphs
;                   of its height
;
; Outside those the loader reads the BIOS data area and plane 2 of the
; display memory at A000h, the character generator.
;
; Conventions: as the Viewer's: every routine says what it needs (Call with),
; gives back (Returns) and changes (Affects); the direction flag stays clear.
; ============================================================================

%include "font_loader_layout.inc"
%include "pc_services.inc"

        cpu     8086
        org     100h

MoverAddress        equ 0FE00h      ; below the stack, above any file that fits
ParagraphsPerSegment equ 1000h
TextModeLast        equ 3           ; modes 0 to 3 and 7 are the text modes
MaxKeptBytes        equ GlyphCount * TallGlyphHeight

; ----------------------------------------------------------------------------
; Start: DOS starts the file here.
;
; Call with: DOS's start of a .COM program: CS = DS = ES = SS, SP near FFFEh,
;            AX telling whether the FCBs' drives are valid.
; Returns:   never; the generated file runs at 100h with AX as DOS gave it.
; ----------------------------------------------------------------------------
Start:
        jmp     short Begin
        times   LoaderSignatureOffset - ($ - $$) db 0
Signature:
        db      "CP FONT", 1
        times   LoaderCodePageOffset - ($ - $$) db 0
CodePage:
        dw      0                   ; filled in by quillet
LoaderProgramSize:
        dw      0                   ; filled in by quillet
        times   LoaderHeaderEnd - ($ - $$) db 0

Begin:
        cld
        push    ax                  ; for the generated file, as DOS gave it
        call    LoadFont
        jmp     MoveAndStart

; ----------------------------------------------------------------------------
; LoadFont: puts the carried glyphs into the character generator of an EGA or
; VGA in a text mode, when there is room to keep the font they replace.
;
; Call with: DS = ES = CS.
; Returns:   nothing; with a font loaded, the program segment prefix's
;            terminate address leads to the restorer.
; Affects:   AX, BX, CX, DX, SI, DI, BP, ES.
; ----------------------------------------------------------------------------
LoadFont:
        mov     ah, VideoAlternate
        mov     bx, EgaInformation  ; BH 0, BL 10h: unchanged without an EGA BIOS
        int     VideoInt
        cmp     bl, EgaInformation
        je      .done
        mov     ax, BiosDataSegment
        mov     es, ax
        mov     al, [es:BiosVideoMode]
        mov     cx, [es:BiosCharacterHeight]
        mov     dl, ColourTextMiscellaneous
        cmp     al, MonoTextMode
        jne     .colour
        mov     dl, MonoTextMiscellaneous
        jmp     short .height
.colour:
        cmp     al, TextModeLast
        ja      .done               ; a graphics mode
.height:
        mov     si, TallGlyphsOffset + 100h
        cmp     cx, TallGlyphHeight
        je      .room
        mov     si, ShortGlyphsOffset + 100h
        cmp     cx, ShortGlyphHeight
        jne     .done               ; 43 or 50 rows, or another font
.room:
        ; The segment after the program's must be the program's too.
        mov     ax, cs
        add     ax, ParagraphsPerSegment
        jc      .done
        mov     bx, ax
        add     bx, (KeptGlyphs + MaxKeptBytes + 15) / 16
        jc      .done
        cmp     bx, [PspMemoryEnd]
        ja      .done
        mov     es, ax
        push    si
        push    cx
        mov     si, RestorerStart
        xor     di, di
        mov     cx, RestorerLength
        rep     movsb
        pop     cx
        mov     [es:KeptHeight], cl
        mov     [es:TextMiscellaneous], dl
        mov     ax, [PspTerminateAddress]
        mov     [es:ParentTerminate], ax
        mov     ax, [PspTerminateAddress + 2]
        mov     [es:ParentTerminate + 2], ax
        mov     di, KeptGlyphs
        call    ReadFont
        pop     bp                  ; the carried glyphs of the screen's height
        mov     bh, [es:KeptHeight]
        push    es
        push    ds
        pop     es
        call    PutFont
        pop     ax
        mov     word [PspTerminateAddress], Restore
        mov     [PspTerminateAddress + 2], ax
.done:
        ret

; ----------------------------------------------------------------------------
; ReadFont: copies the glyphs of block 0 out of plane 2 of display memory.
;
; Call with: ES:DI = room for GlyphCount glyphs; ES:KeptHeight, the bytes a
;            glyph; ES:TextMiscellaneous, the memory window of the text mode.
; Returns:   the glyphs at ES:DI, one after the other; the adapter back in its
;            text mode's addressing.
; Affects:   AX, BX, CX, DX, SI, DI.
; ----------------------------------------------------------------------------
ReadFont:
        call    ShowFontPlane
        push    ds
        mov     ax, FontSegment
        mov     ds, ax
        xor     si, si
        mov     bx, GlyphCount
        xor     ch, ch
.glyph:
        mov     cl, [es:KeptHeight]
        rep     movsb
        mov     cl, [es:KeptHeight]
        neg     cx
        add     cx, GlyphSlotBytes
        add     si, cx
        dec     bx
        jnz     .glyph
        pop     ds
        mov     ah, [es:TextMiscellaneous]
        jmp     ShowTextPlanes

; The character generator's planes, shared with the tests' font dump.
%include "character_generator.inc"

; ----------------------------------------------------------------------------
; MoveAndStart: moves the generated file down to 100h and starts it.  The last
; instructions run from MoverAddress, which the move does not reach.
;
; Call with: DS = ES = CS; the AX DOS gave on the stack.
; Returns:   never.
; ----------------------------------------------------------------------------
MoveAndStart:
        push    cs
        pop     es
        mov     si, Mover
        mov     di, MoverAddress
        mov     cx, MoverLength
        rep     movsb
        mov     si, LoaderProgramOffset + 100h
        mov     di, 100h
        mov     cx, [LoaderProgramSize]
        mov     bx, di
        mov     ax, MoverAddress
        jmp     ax

; Copied to MoverAddress: the move, then the jump to the file's start.
Mover:
        rep     movsb
        pop     ax
        jmp     bx
MoverLength         equ $ - Mover

; ----------------------------------------------------------------------------
; The restorer, copied to KeptSegment:0.  DOS goes on here when the program
; has ended, whichever way it ended: it comes here instead of to the program
; that started this one.
; ----------------------------------------------------------------------------
RestorerStart:

; ----------------------------------------------------------------------------
; Restore: puts the kept font back and goes on where DOS would have.
;
; Call with: what DOS gives at a terminate address: its own stack, interrupts
;            enabled.
; Returns:   to the terminate address the program was started with, every
;            register as DOS gave it.
; ----------------------------------------------------------------------------
Restore             equ $ - RestorerStart
        pushf
        push    ax
        push    bx
        push    cx
        push    dx
        push    bp
        push    ds
        push    es
        push    cs
        pop     es
        ; DOS set the terminate vector to this place: it is the parent's again.
        lds     dx, [cs:ParentTerminate]
        mov     ax, DosSetVector * 256 + TerminateVector
        int     DosInt
        mov     bh, [cs:KeptHeight]
        mov     bp, KeptGlyphs
        call    PutFont             ; relative: the copy calls the copy
        pop     es
        pop     ds
        pop     bp
        pop     dx
        pop     cx
        pop     bx
        pop     ax
        popf
        jmp     far [cs:ParentTerminate]

; ----------------------------------------------------------------------------
; PutFont: loads GlyphCount glyphs into block 0 of the character generator.
; Called from the loader and, at its copy, from the restorer.
;
; Call with: ES:BP = the glyphs, BH = the bytes a glyph.
; Returns:   nothing.
; Affects:   AX, BX, CX, DX, BP (some BIOSes change more in INT 10h).
; ----------------------------------------------------------------------------
PutFont:
        mov     ax, VideoCharacterGenerator * 256 + LoadUserFont
        xor     bl, bl
        mov     cx, GlyphCount
        xor     dx, dx
        int     VideoInt
        ret

; The restorer's data, at its offsets in KeptSegment.
ParentTerminate     equ $ - RestorerStart
        dd      0
KeptHeight          equ $ - RestorerStart
        db      0
TextMiscellaneous   equ $ - RestorerStart
        db      0
RestorerLength      equ $ - RestorerStart
KeptGlyphs          equ RestorerLength

        times   LoaderSize - ($ - $$) db 0
