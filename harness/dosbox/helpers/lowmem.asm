; LOWMEM.COM NAME: writes the first 1280 bytes of memory to NAME, for tests in
; DOSBox: the interrupt vector table (0000:0000, 256 vectors of offset and
; segment) and the BIOS data area (0040:0000, among it the keyboard buffer's
; head at 041Ah and tail at 041Ch).
;
; Exit code 0, or 1 when NAME cannot be written.

cpu 8086
org 100h

LOW_BYTES       equ 1280

start:
        cld
        mov si, TAIL
        call skip_blanks
        call cut_name
        jc fail

        ; Copy first, so that the file operations do not stand in the picture.
        push ds
        xor si, si
        mov ds, si
        mov di, buffer
        mov cx, LOW_BYTES / 2
        cli
        rep movsw
        sti
        pop ds

        mov si, buffer
        mov cx, LOW_BYTES
        call write_file
        jc fail
        mov ax, 4C00h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

%include "helper_routines.inc"

buffer:
