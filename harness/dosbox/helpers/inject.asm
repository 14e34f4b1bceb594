; INJECT.COM: makes one event happen in the middle of a later program's DOS call,
; for tests in DOSBox of how that program copes.  It stays resident, hooked into
; INT 21h, and on the n-th call of the chosen function (counted from its own end)
; does one of:
;
;   INJECT B ff n      Ctrl-Break: a key ('a') is put in the keyboard buffer and
;                      INT 1Bh is called, as the BIOS does; then the call goes on
;   INJECT C ff n cc   a critical error: INT 24h is called as DOS calls it, with
;                      the code cc (hexadecimal) in DI; the call then fails with
;                      error 83 (fail on INT 24h), as when the handler answers fail
;   INJECT K ff n      Ctrl-C as DOS detects it: INT 23h is called
;   INJECT Z ff n      a divide error: INT 00h, from a division by zero
;
; ff is the function (AH, hexadecimal), n the count (decimal, 1 to 65535).  After
; its event it only passes calls on.  Exit code 0 once resident, 1 for a command
; it does not know.

cpu 8086
org 100h

        jmp install

; --- The resident part.
old_int21       dd 0
armed           db 0
event           db 0
function        db 0
count           dw 0
critical_code   db 0

int21_hook:
        cmp byte [cs:armed], 0
        je .pass
        cmp ah, [cs:function]
        jne .pass
        dec word [cs:count]
        jnz .pass
        mov byte [cs:armed], 0
        cmp byte [cs:event], 'B'
        je ctrl_break
        cmp byte [cs:event], 'C'
        je critical_error
        cmp byte [cs:event], 'K'
        je ctrl_c
        cmp byte [cs:event], 'Z'
        je divide_error
.pass:
        jmp far [cs:old_int21]

ctrl_break:
        push ax
        push cx
        mov ah, 05h                     ; store a keystroke: scan code 1Eh, 'a'
        mov cx, 1E61h
        int 16h
        pop cx
        pop ax
        int 1Bh
        jmp int21_hook.pass

critical_error:
        push di
        mov di, [cs:critical_code]
        and di, 00FFh
        mov ax, 3802h                   ; fail, retry and ignore allowed; drive C:
        int 24h
        pop di
        mov ax, 83
        sti
        stc
        retf 2                          ; back to the caller with the carry flag set

ctrl_c:
        int 23h
        jmp int21_hook.pass

divide_error:
        push ax
        push cx
        mov ax, 1
        xor cl, cl
        div cl
        pop cx
        pop ax
        jmp int21_hook.pass

resident_end:

; --- Installation.
install:
        cld
        mov si, TAIL
        call skip_blanks
        lodsb
        and al, 0DFh
        mov [event], al
        call skip_blanks
        call read_hex
        mov [function], al
        call skip_blanks
        call read_decimal
        test ax, ax
        jz fail
        mov [count], ax
        cmp byte [event], 'C'
        jne .known
        call skip_blanks
        call read_hex
        mov [critical_code], al
.known:
        mov al, [event]
        cmp al, 'B'
        je .hook
        cmp al, 'C'
        je .hook
        cmp al, 'K'
        je .hook
        cmp al, 'Z'
        jne fail
.hook:
        mov byte [armed], 1
        mov ax, 3521h
        int 21h
        mov [old_int21], bx
        mov [old_int21 + 2], es
        mov ax, 2521h
        mov dx, int21_hook
        int 21h
        mov dx, (resident_end - $$ + 100h + 15) / 16
        mov ax, 3100h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

%include "helper_routines.inc"
