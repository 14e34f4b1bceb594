; SCREEN.COM: the screen as the program before it left it, for tests in DOSBox.
;
;   SCREEN /D NAME   writes NAME: the 4000 bytes of text screen memory (80 x 25
;                    cells of character and attribute, from B800:0000, or from
;                    B000:0000 when the BIOS video mode is 7), then the cursor's
;                    column and row on page 0 and the BIOS video mode: 4003 bytes
;   SCREEN /C hh     fills the screen with blanks in attribute hh (hexadecimal)
;                    and puts the cursor at the top left corner
;   SCREEN /M hh     sets BIOS video mode hh (INT 10h function 00h)
;   SCREEN /P rr cc  puts the cursor of page 0 at row rr, column cc (hexadecimal)
;
; Exit code 0, or 1 for a command it does not know or a file it cannot write.
; It changes nothing on the screen when it dumps it.

cpu 8086
org 100h

SCREEN_BYTES    equ 4000

start:
        cld
        mov si, TAIL
        call skip_blanks
        lodsb
        cmp al, '/'
        jne fail
        lodsb
        and al, 0xDF                    ; a capital
        mov [command], al
        call skip_blanks
        mov al, [command]
        cmp al, 'D'
        je dump
        cmp al, 'C'
        je clear
        cmp al, 'M'
        je set_mode
        cmp al, 'P'
        je set_position
fail:
        mov ax, 4C01h
        int 21h

; ES: the text screen memory of the current mode
screen_segment:
        mov ax, 0B800h
        push ds
        mov bx, 40h
        mov ds, bx
        cmp byte [49h], 7
        pop ds
        jne .colour
        mov ax, 0B000h
.colour:
        mov es, ax
        ret

dump:
        call cut_name
        jc fail
        ; Copy screen memory, the cursor and the mode behind this program's code.
        call screen_segment
        push ds
        push es
        pop ds
        pop es
        xor si, si
        mov di, buffer
        mov cx, SCREEN_BYTES / 2
        rep movsw
        push es
        pop ds
        push dx
        mov ah, 3
        xor bh, bh
        int 10h
        mov [di], dl                    ; column
        mov [di + 1], dh                ; row
        mov ah, 0Fh
        int 10h
        mov [di + 2], al                ; mode
        pop dx

        mov si, buffer
        mov cx, SCREEN_BYTES + 3
        call write_file
        jc fail
        mov ax, 4C00h
        int 21h

clear:
        call read_hex
        mov [attribute], al
        call screen_segment
        xor di, di
        mov ah, [attribute]
        mov al, ' '
        mov cx, SCREEN_BYTES / 2
        rep stosw
        mov ah, 2
        xor bh, bh
        xor dx, dx
        int 10h
        mov ax, 4C00h
        int 21h

set_mode:
        call read_hex
        xor ah, ah
        int 10h
        mov ax, 4C00h
        int 21h

set_position:
        call read_hex
        mov [row], al
        call skip_blanks
        call read_hex
        mov dl, al
        mov dh, [row]
        mov ah, 2
        xor bh, bh
        int 10h
        mov ax, 4C00h
        int 21h

%include "helper_routines.inc"

command         db 0
row             db 0
attribute       db 0
buffer:
