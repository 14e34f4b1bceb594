; ============================================================================
; QUILGEN.COM: the Generator as a DOS program for any 8086 or 8088 with DOS 2
; or later.
;
; It does what the host's quilgen does, word for word and byte for byte: the
; same banner, usage text, refusals, dots and "   Finished.", the same
; generated file, the same run-time error report with the core's DOS error
; numbers and places, and the same exit codes.  The texts and places are those
; of the core (generator/core/messages.hpp, error_places.hpp,
; device_names.cpp), which the build turns into generator_texts.inc; the
; Viewer is the template the build assembles (viewer.bin).
;
; Assembled with NASM for the 8086 (cpu 8086 rejects any later instruction).
;
; Memory map of the program's segment (CS = DS = ES = SS, set by DOS):
;
;   0000h - 00FFh   program segment prefix; command tail count at 80h,
;                   the characters typed after the program's name from 81h
;   0100h - CodeEnd the code
;   CodeEnd - ...   the texts and the few variables
;   TemplateBytes   the Viewer template but for its long runs of zeros, and
;                   the table of its pieces
;   ImageEnd        the end of the file
;   ImageEnd - ...  buffers, uninitialised: the input block, the line and its
;                   record, the names and paths
;   ... StackTop    StackBytes of stack; MemoryParagraphs in all
;
; Outside its segment it touches screen memory (B800h or B000h) and the BIOS
; data area's row count at 0040h:0084h, and sets four interrupt vectors:
; DivideErrorInt, BreakInt, ControlCInt and CriticalErrorInt, put back at
; every end.
;
; The source, in the order it is assembled:
;   quilgen.asm        this header, Start, the order of a run
;   interrupts.inc     TakeOverVectors, RestoreVectors, the four handlers
;   console.inc        PrepareConsole, ConsoleWrite, Say..., ActOnBreak
;   error_report.inc   RunError, Stop
;   arguments.inc      CutCommandTail, ReadArguments, IsTabSwitch
;   numbers.inc        ParseNumber, DecimalText
;   names.inc          ExpandFullPath, MakeOutputName, CheckOutputName
;   dos_files.inc      DosFile, MustDosFile, OpenFile, WriteByte
;   input_reader.inc   Peek, ReadLine
;   line_rules.inc     PrepareLine, AddRecordSize
;   size_pass.inc      MeasureText, RefuseTooLarge
;   record_pass.inc    WriteGeneratedFile, FillInFields
;   data.inc           texts, variables, buffers, the template
;
; Conventions: CS = DS = ES = SS throughout and the direction flag clear.
; Every routine says what it needs (Call with), gives back (Returns) and
; changes (Affects).  A routine that fails ends the program itself, so
; nothing unwinds: RunError writes the report for AX and the place in BP,
; Stop ends with the exit code in AL.  No value stays in BP or SI across a
; BIOS video call, which some BIOSes change.
; ============================================================================

%include "file_layout.inc"
%include "pc_services.inc"
%include "generator_texts.inc"

        cpu     8086
        org     LoadAddress

; The exit codes of generator/core/exit_codes.hpp.
ExitSuccess         equ 0
ExitRefused         equ 1
ExitFileNotFound    equ 2
ExitBreak           equ 255

; A run-time error number that is no DOS call's: a write that stored less.
ShortWrite          equ 101
CriticalBase        equ 150
OutOfMemory         equ 8
DivideErrorNumber   equ 200

; The places as RunError takes them in BP: the part in the high byte, the
; call in the low byte.
%define Place(p) ((((p) >> 8) & 0FF00h) | ((p) & 0FFh))

; ----------------------------------------------------------------------------
; Start: the program.  DOS starts it at 100h.
;
; With less memory than MemoryParagraphs, reports OutOfMemory at
; PlaceShortOfMemory before anything else.  Otherwise takes over the vectors,
; prepares the console, shows the banner, reads the words and runs the
; conversion, each of which may end the program.
;
; Call with:  CS = DS = ES = SS = the program's segment, as DOS sets them
; Returns:    never
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     ax, [PspMemoryEnd]
        mov     bx, cs
        sub     ax, bx                  ; AX = paragraphs DOS gave the program
        cmp     ax, MemoryParagraphs
        jae     .enough
        mov     ax, OutOfMemory
        mov     bp, Place(PlaceShortOfMemory)
        jmp     RunError
.enough:
        mov     sp, StackTop
        call    TakeOverVectors
        call    PrepareConsole
        call    CutCommandTail
        mov     si, TitleText
        call    SayLine
        mov     si, NoticeText
        call    SayLine
        call    ReadArguments
        jmp     RunConversion

; ----------------------------------------------------------------------------
; RunConversion: the run once the words are read.  Opens the input (or says
; "File Not Found"), makes and checks the output name, measures the text,
; acts on a Ctrl-Break of the size pass, creates the output, writes the
; template and the records, fills in the two fields and says "   Finished.".
;
; Call with:  InputWord, ExpandTabs and ColorByte set by ReadArguments
; Returns:    never: ends with ExitSuccess, or through a refusal or RunError
; Affects:    everything
; ----------------------------------------------------------------------------

RunConversion:
        call    OpenInput
        jnc     .opened
        mov     si, FileNotFoundText
        call    SayLine
        mov     si, FinishedText
        call    Say
        mov     al, ExitFileNotFound
        jmp     Stop
.opened:
        call    MakeOutputName
        call    CheckOutputName
        call    MeasureText
        call    ActOnBreak
        call    WriteGeneratedFile
        call    FillInFields
        mov     si, FinishedText
        call    Say
        mov     al, ExitSuccess
        jmp     Stop

%include "interrupts.inc"
%include "console.inc"
%include "error_report.inc"
%include "arguments.inc"
%include "numbers.inc"
%include "names.inc"
%include "dos_files.inc"
%include "input_reader.inc"
%include "line_rules.inc"
%include "size_pass.inc"
%include "record_pass.inc"
%include "data.inc"

; The figures the docs read from the map.
ImageSize           equ ImageEnd - Start
CodeBytes           equ CodeEnd - Start
TextBytes           equ TemplateBytes - CodeEnd
TemplateBytesCarried equ ImageEnd - TemplateBytes
BufferBytes         equ StackTop - StackBytes - ImageEnd
MemoryBytes         equ MemoryParagraphs * 16
