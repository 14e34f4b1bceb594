; The handlers of the interrupts that the Generator takes over while it runs.
; interrupt_vectors.cpp installs them and puts the old vectors back at every end.
; Each runs with whatever DS and stack the interrupted code had, so the handlers
; reach their own data through CS.

%include "pc_services.inc"

cpu 386
bits 16

extern quillet_on_control_c, quillet_on_divide_error

; The answer to DOS from a critical-error handler in AL: fail the call, which then
; returns with the carry flag set.
CriticalAnswerFail  equ 3

section .data

global quillet_break_flag, quillet_critical_pending, quillet_critical_code
quillet_break_flag        db 0
quillet_critical_pending  db 0
quillet_critical_code     db 0

section .text

; ----------------------------------------------------------------------------
; quillet_break_handler: BreakInt, Ctrl-Break, which the BIOS keyboard handler
; calls.  Only notes it; the platform's next console write acts upon it.
;
; Call with:  nothing
; Returns:    quillet_break_flag = 1
; Affects:    nothing else
; ----------------------------------------------------------------------------

global quillet_break_handler
quillet_break_handler:
        mov     byte [cs:quillet_break_flag], 1
        iret

; ----------------------------------------------------------------------------
; quillet_critical_error_handler: CriticalErrorInt, which DOS calls on its own
; stack in the middle of a call.  Notes the critical-error code and answers
; fail, so that no abort-retry-fail prompt appears and the DOS call returns with
; the carry flag set; the platform then reports 150 plus the code.
;
; Call with:  DI low byte = the critical-error code
; Returns:    AL = CriticalAnswerFail, quillet_critical_code = the code,
;             quillet_critical_pending = 1
; Affects:    AL
; ----------------------------------------------------------------------------

global quillet_critical_error_handler
quillet_critical_error_handler:
        push    ax
        mov     ax, di
        mov     [cs:quillet_critical_code], al
        mov     byte [cs:quillet_critical_pending], 1
        pop     ax
        mov     al, CriticalAnswerFail
        iret

; ----------------------------------------------------------------------------
; quillet_control_c_handler: ControlCInt, Ctrl-C that DOS detected during a
; call; DOS calls it on the program's stack.
; quillet_divide_error_handler: DivideErrorInt, a division overflow.
;
; Both leave for their C++ function, which ends the program: with exit code
; 255 after Ctrl-C, with a run-time error report after a divide error.
;
; Call with:  nothing
; Returns:    never
; Affects:    everything
; ----------------------------------------------------------------------------

global quillet_control_c_handler
quillet_control_c_handler:
        mov     bx, quillet_on_control_c
        jmp     LeaveForCpp

global quillet_divide_error_handler
quillet_divide_error_handler:
        mov     bx, quillet_on_divide_error
        ; falls into LeaveForCpp

; ----------------------------------------------------------------------------
; LeaveForCpp: call a C++ function that ends the program, with the segment
; registers, the stack and the direction flag as the compiler's code expects.
;
; Call with:  BX = the function
; Returns:    never
; Affects:    everything
; ----------------------------------------------------------------------------

LeaveForCpp:
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        cli
        mov     ss, ax
        movzx   esp, sp
        sti
        cld
        movzx   ebx, bx
        call    ebx
.stay:
        hlt
        jmp     .stay

; The objects ask for no executable stack.
section .note.GNU-stack noalloc noexec nowrite progbits
