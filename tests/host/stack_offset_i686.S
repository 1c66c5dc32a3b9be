/* void call_with_stack_offset(void (*fn)(void*), void* arg, unsigned offset)
   Calls fn(arg) with the stack pointer at 16n - offset before the call, so
   the callee starts with each of the four 4-byte-aligned residues a Windows
   caller may leave. */
    .text
    .globl _call_with_stack_offset
_call_with_stack_offset:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %eax
    andl $-16, %esp
    subl %eax, %esp
    subl $16, %esp
    movl 12(%ebp), %ecx
    movl %ecx, (%esp)
    call *8(%ebp)
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
