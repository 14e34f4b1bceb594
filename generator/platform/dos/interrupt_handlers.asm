; The handlers of the interrupts that the Generator takes over while it runs.
; interrupt_vectors.cpp installs them and puts the old vectors back at every end.
;
; INT 1Bh, Ctrl-Break: the BIOS keyboard handler calls it.  It only sets
;   quillet_break_flag; the next console write acts upon it.
; INT 24h, critical error: DOS calls it on its own stack in the middle of a
;   call.  It notes the critical-error code (the low byte of DI) and answers
;   "fail" (AL = 3), so that no abort-retry-fail prompt appears and the DOS call
;   returns with the carry flag set; the platform then reports 150 plus the code.
; INT 23h, Ctrl-C that DOS detected during a call: DOS calls it on the program's
;   stack.  The program ends at once with exit code 255.
; INT 00h, divide error: the program ends with a run-time error report.

cpu 386
bits 16

extern quillet_on_control_c, quillet_on_divide_error

section .data

global quillet_break_flag, quillet_critical_pending, quillet_critical_code
quillet_break_flag        db 0
quillet_critical_pending  db 0
quillet_critical_code     db 0

section .text

global quillet_break_handler
quillet_break_handler:
        mov byte [cs:quillet_break_flag], 1
        iret

global quillet_critical_error_handler
quillet_critical_error_handler:
        push ax
        mov ax, di
        mov [cs:quillet_critical_code], al
        mov byte [cs:quillet_critical_pending], 1
        pop ax
        mov al, 3
        iret

global quillet_control_c_handler
quillet_control_c_handler:
        mov bx, quillet_on_control_c
        jmp leave_for_cpp

global quillet_divide_error_handler
quillet_divide_error_handler:
        mov bx, quillet_on_divide_error
        ; fall through

; Calls the C++ function at BX, which ends the program, with the segment
; registers, the stack and the direction flag as the compiler's code expects.
leave_for_cpp:
        mov ax, cs
        mov ds, ax
        mov es, ax
        cli
        mov ss, ax
        movzx esp, sp
        sti
        cld
        movzx ebx, bx
        call ebx
.stay:
        hlt
        jmp .stay

; The objects ask for no executable stack.
section .note.GNU-stack noalloc noexec nowrite progbits
