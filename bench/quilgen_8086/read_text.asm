; READ.COM: reads the file the command tail names through DOS in blocks of 128
; bytes, as QUILGEN.COM's input reader does, to its end, and writes nothing: the
; least a pass over a text can cost the program itself.  Exit code 0, or the
; DOS error number.
%include "pc_services.inc"
        cpu     8086
        org     100h

BlockSize       equ     128

Start:
        mov     si, PspTail
.skip:  cmp     byte [si], Blank
        jne     .name
        inc     si
        jmp     .skip
.name:  mov     dx, si
.find:  lodsb
        cmp     al, CR
        jne     .find
        mov     byte [si - 1], 0
        mov     ax, (DosOpenFile << 8) | OpenForReading
        int     DosInt
        jc      .end
        mov     bx, ax
.block: mov     cx, BlockSize
        mov     dx, Block
        mov     ah, DosReadFile
        int     DosInt
        jc      .end
        test    ax, ax
        jnz     .block
.end:   mov     ah, DosTerminate
        int     DosInt

Block:
