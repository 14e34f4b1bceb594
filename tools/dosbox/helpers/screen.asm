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

TAIL_LENGTH     equ 80h
TAIL            equ 81h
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

; SI: past the blanks of the command tail
skip_blanks:
        cmp byte [si], ' '
        jne .done
        inc si
        jmp skip_blanks
.done:
        ret

; AL: the hexadecimal number at SI, up to the first blank or CR
read_hex:
        xor bl, bl
.digit:
        mov al, [si]
        cmp al, '0'
        jb .done
        cmp al, '9'
        jbe .decimal
        and al, 0xDF
        cmp al, 'A'
        jb .done
        cmp al, 'F'
        ja .done
        sub al, 'A' - 10
        jmp .add
.decimal:
        sub al, '0'
.add:
        mov cl, 4
        shl bl, cl
        or bl, al
        inc si
        jmp .digit
.done:
        mov al, bl
        ret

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
        ; The name ends at the first blank or CR.
        mov dx, si
.name:
        cmp byte [si], ' '
        jbe .named
        inc si
        jmp .name
.named:
        mov byte [si], 0
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc fail
        mov [handle], ax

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
        mov ah, 3
        xor bh, bh
        int 10h
        mov [di], dl                    ; column
        mov [di + 1], dh                ; row
        mov ah, 0Fh
        int 10h
        mov [di + 2], al                ; mode

        mov ah, 40h
        mov bx, [handle]
        mov cx, SCREEN_BYTES + 3
        mov dx, buffer
        int 21h
        jc fail
        cmp ax, cx
        jne fail
        mov ah, 3Eh
        int 21h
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

command         db 0
row             db 0
attribute       db 0
handle          dw 0
buffer:
