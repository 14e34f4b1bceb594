; LAUNCH.COM: starts a program with a command tail given byte for byte and
; keeps a snapshot of the screen at every key request the program makes and at
; its end, for the Viewer's tests in DOSBox.
;
;   LAUNCH [/N] [/R rr] PROGRAM SNAPFILE [HEX]
;
;   PROGRAM   the program to start, with its path and extension
;   SNAPFILE  the file the snapshots go to when the program has ended
;   HEX       the program's command tail, two hexadecimal digits a byte:
;             "202F73" is " /s"; nothing is the empty tail
;   /N        start the program with standard output closed
;   /R rr     put the cursor at row rr (hexadecimal), column 0, first
;
; A shell passes what is typed after a program's name on in its own way; this
; program hands the tail to DOS function 4B00h, which copies it into the new
; program's PSP as it stands, so the program sees exactly the bytes given.
; Standard input and output are inherited, redirections included.
;
; Right before the program starts, a first snapshot shows the screen as the
; program will find it.  While the program runs, an INT 21h handler of this program copies the text
; screen into a slot of its memory whenever the program asks for a key
; (functions 01h, 07h and 08h) and when it ends (function 4Ch).  An extended
; key comes as two calls, a 0 and then the scan code; the second call only
; finishes the key and takes no snapshot, so there is one snapshot per key.
; Snapshots are kept in memory, not written at once: a file opened inside the
; handler would belong to the running program's PSP.
;
; SNAPFILE: a word, the number of snapshots taken (more than Slots are counted
; but not kept), then each kept one as a record of RecordBytes:
;   0-3999  the 80 x 25 cells of page 0, character then attribute, from
;           B000h in BIOS video mode 7 and from B800h in any other
;   4000    the moment: 'S' the start, 'K' a key request, 'X' the end
;   4001    the BIOS video mode (0040:0049)
;   4002    the cursor column on page 0, 4003 its row (0040:0050)
;   4004    the cursor's end line, 4005 its start line (0040:0060)
;   4006    the colour select byte, the border colour in its low bits (0040:0066)
;   4007    0
;
; Exit code: the program's, or one of the launcher's own for a fault of its
; own: BadCommandLine, StartFailed, SnapFileFailed.

cpu 8086
org 100h

BadCommandLine  equ 250
StartFailed     equ 251
SnapFileFailed  equ 252

Slots           equ 64
SlotParagraphs  equ 256                 ; 4 KiB a slot
ScreenBytes     equ 4000
RecordBytes     equ ScreenBytes + 8
MomentStart     equ 'S'
MomentKey       equ 'K'
MomentEnd       equ 'X'

PspTail         equ 81h
StandardOutput  equ 1
BiosData        equ 40h
BiosMode        equ 49h
BiosCursor      equ 50h
BiosCursorShape equ 60h
BiosColourSelect equ 66h
MaxTail         equ 126

start:
        mov     sp, stack_top
        cld
        ; Keep this program and its slots, and give DOS the rest for PROGRAM.
        mov     bx, cs
        add     bx, image_paragraphs
        mov     [slot_base], bx
        mov     bx, image_paragraphs + Slots * SlotParagraphs
        mov     ah, 4Ah
        int     21h
        mov     al, StartFailed
        jc      finish

        call    read_command_line
        mov     al, BadCommandLine
        jc      finish

        cmp     byte [cursor_row], 0FFh
        je      .no_cursor
        mov     ah, 2
        xor     bh, bh
        mov     dh, [cursor_row]
        xor     dl, dl
        int     10h
.no_cursor:
        cmp     byte [close_output], 0
        je      .output_open
        mov     ah, 3Eh
        mov     bx, StandardOutput
        int     21h
.output_open:

        mov     al, MomentStart
        call    take_snapshot

        ; Hook INT 21h for the program's run.
        mov     ax, 3521h
        int     21h
        mov     [old_int21], bx
        mov     [old_int21 + 2], es
        mov     ax, 2521h
        mov     dx, int21_handler
        int     21h

        mov     [exec_tail + 2], cs
        mov     [exec_fcb1 + 2], cs
        mov     [exec_fcb2 + 2], cs
        push    cs
        pop     es
        mov     bx, exec_block
        mov     dx, program_name
        mov     [saved_sp], sp
        mov     ax, 4B00h
        int     21h
        ; DOS 2 keeps no register but CS:IP across the call.
        cli
        mov     ax, cs
        mov     ss, ax
        mov     sp, [cs:saved_sp]
        sti
        push    cs
        pop     ds
        push    cs
        pop     es
        cld
        pushf                           ; the carry of the start

        push    ds
        mov     ax, 2521h
        lds     dx, [old_int21]
        int     21h
        pop     ds

        popf
        mov     al, StartFailed
        jc      finish
        mov     ah, 4Dh
        int     21h
        mov     [exit_code], al

        call    write_snapshots
        mov     al, SnapFileFailed
        jc      finish
        mov     al, [exit_code]
finish:
        mov     ah, 4Ch
        int     21h

; ----------------------------------------------------------------------------
; read_command_line: the switches, PROGRAM and SNAPFILE as ASCIIZ names, and
; the tail from its hexadecimal digits.  CF set when the line is not right.
; ----------------------------------------------------------------------------

read_command_line:
        mov     si, PspTail
.switch:
        call    skip_blanks
        cmp     byte [si], '/'
        jne     .names
        inc     si
        lodsb
        and     al, 0DFh                ; a capital
        cmp     al, 'N'
        je      .close
        cmp     al, 'R'
        jne     .bad
        call    skip_blanks
        call    read_hex_byte
        jc      .bad
        mov     [cursor_row], al
        jmp     .switch
.close:
        mov     byte [close_output], 1
        jmp     .switch
.names:
        mov     di, program_name
        call    copy_word
        jc      .bad
        call    skip_blanks
        mov     di, snap_name
        call    copy_word
        jc      .bad
        call    skip_blanks
        mov     di, exec_tail_bytes + 1
        xor     cx, cx
.tail:
        cmp     byte [si], ' '
        jbe     .tail_done
        cmp     cx, MaxTail
        je      .bad
        call    read_hex_byte
        jc      .bad
        stosb
        inc     cx
        jmp     .tail
.tail_done:
        mov     byte [di], 0Dh
        mov     [exec_tail_bytes], cl
        clc
        ret
.bad:
        stc
        ret

skip_blanks:
        cmp     byte [si], ' '
        jne     .done
        inc     si
        jmp     skip_blanks
.done:
        ret

; A word of SI up to a blank or the CR, to DI as an ASCIIZ name of at most
; 64 characters; CF set for an empty or longer one.
copy_word:
        mov     cx, 64
.char:
        mov     al, [si]
        cmp     al, ' '
        jbe     .end
        stosb
        inc     si
        loop    .char
        stc
        ret
.end:
        cmp     cx, 64
        je      .empty
        mov     byte [di], 0
        clc
        ret
.empty:
        stc
        ret

; AL = the byte of the two hexadecimal digits at SI; CF set if they are not.
read_hex_byte:
        push    cx
        call    read_hex_digit
        jc      .done
        mov     ah, al
        call    read_hex_digit
        jc      .done
        mov     cl, 4
        shl     ah, cl
        or      al, ah                  ; OR clears the carry
.done:
        pop     cx
        ret

read_hex_digit:
        lodsb
        cmp     al, '0'
        jb      .bad
        cmp     al, '9'
        jbe     .decimal
        and     al, 0DFh                ; a capital
        cmp     al, 'A'
        jb      .bad
        cmp     al, 'F'
        ja      .bad
        sub     al, 'A' - 10            ; no borrow: CF clear
        ret
.decimal:
        sub     al, '0'                 ; no borrow: CF clear
        ret
.bad:
        stc
        ret

; ----------------------------------------------------------------------------
; write_snapshots: SNAPFILE with the count and the kept records.  CF set when
; DOS refused a step.
; ----------------------------------------------------------------------------

write_snapshots:
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, snap_name
        int     21h
        jc      .done
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 2
        mov     dx, taken
        int     21h
        jc      .done
        mov     cx, [taken]
        cmp     cx, Slots
        jbe     .count
        mov     cx, Slots
.count:
        mov     si, [slot_base]
        jcxz    .close
.record:
        push    cx
        push    ds
        mov     ds, si
        xor     dx, dx
        mov     cx, RecordBytes
        mov     ah, 40h
        int     21h
        pop     ds
        pop     cx
        jc      .done
        add     si, SlotParagraphs
        loop    .record
.close:
        mov     ah, 3Eh
        int     21h
.done:
        ret

; ----------------------------------------------------------------------------
; int21_handler: snapshots at key requests and at the end, then DOS's own
; service.  Runs on the program's stack.
; ----------------------------------------------------------------------------

int21_handler:
        cmp     ah, 07h
        je      .key
        cmp     ah, 08h
        je      .key
        cmp     ah, 01h
        je      .key
        cmp     ah, 4Ch
        jne     .dos
        push    ax
        mov     al, MomentEnd
        call    take_snapshot
        pop     ax
.dos:
        jmp     far [cs:old_int21]
.key:
        cmp     byte [cs:scan_code_next], 0
        je      .new_key
        mov     byte [cs:scan_code_next], 0
        jmp     .dos                    ; the scan code of an extended key
.new_key:
        push    ax
        mov     al, MomentKey
        call    take_snapshot
        pop     ax
        pushf
        call    far [cs:old_int21]
        cmp     al, 0
        jne     .returned
        mov     byte [cs:scan_code_next], 1
.returned:
        iret                            ; the caller's flags: these functions
                                        ; report nothing in them

; AL = the moment.  Copies page 0 and the BIOS's view of the screen into the
; next slot.  Changes no register and no flag.
take_snapshot:
        pushf
        push    ax
        push    bx
        push    cx
        push    si
        push    di
        push    ds
        push    es
        cld
        mov     bx, [cs:taken]
        inc     word [cs:taken]
        cmp     bx, Slots
        jae     .done
        mov     cl, 8                   ; SlotParagraphs
        shl     bx, cl
        add     bx, [cs:slot_base]
        mov     es, bx
        mov     bx, BiosData
        mov     ds, bx
        mov     di, ScreenBytes
        stosb                           ; the moment
        mov     al, [BiosMode]
        stosb
        mov     ax, [BiosCursor]
        stosw
        mov     ax, [BiosCursorShape]
        stosw
        mov     al, [BiosColourSelect]
        mov     ah, 0
        stosw
        mov     bx, 0B800h
        cmp     byte [BiosMode], 7
        jne     .colour
        mov     bx, 0B000h
.colour:
        mov     ds, bx
        xor     si, si
        xor     di, di
        mov     cx, ScreenBytes / 2
        rep     movsw
.done:
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     cx
        pop     bx
        pop     ax
        popf
        ret

old_int21       dd 0
slot_base       dw 0
taken           dw 0
scan_code_next  db 0
close_output    db 0
cursor_row      db 0FFh                 ; FFh: leave the cursor where it is
exit_code       db 0
saved_sp        dw 0

exec_block:
                dw 0                    ; environment: a copy of this one's
exec_tail       dw exec_tail_bytes, 0
exec_fcb1       dw empty_fcb, 0
exec_fcb2       dw empty_fcb, 0

empty_fcb       db 0
                times 11 db ' '
                times 25 db 0

exec_tail_bytes times 128 db 0
program_name    times 65 db 0
snap_name       times 65 db 0

                align 2
                times 256 db 0
stack_top:

image_paragraphs equ (stack_top - $$ + 100h + 15) / 16
