; LEAVE.COM n: stays resident with all the memory DOS gave it but the last n KiB
; (decimal), so that the programs after it find about n KiB free, less their
; environment.  For tests in DOSBox of a program's memory check.  It keeps that
; memory until DOSBox ends.
;
; Exit code 0 once resident, 1 when it has less than n KiB to give back.

cpu 8086
org 100h

KEEP_AT_LEAST   equ 20h                 ; paragraphs: the PSP and this code

start:
        cld
        mov si, TAIL
        call skip_blanks
        call read_decimal
        mov cl, 6                       ; KiB to paragraphs
        shl ax, cl
        mov bx, [2]                     ; PSP: the first segment past our memory
        mov dx, cs
        sub bx, dx
        sub bx, ax
        jb fail
        cmp bx, KEEP_AT_LEAST
        jb fail
        mov dx, bx
        mov ax, 3100h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

%include "helper_routines.inc"
