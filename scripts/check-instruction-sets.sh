#!/usr/bin/env bash
# check-instruction-sets.sh OBJDUMP 32|64 "obj1;obj2;..."
# Each object holds only instructions of its path: a generic object nothing
# beyond the baseline (no SIMD at all on 32-bit), an SSE2 object nothing of
# SSE3 or later, and so on. Nothing anywhere uses AVX or FMA.
set -euo pipefail
objdump=$1 bits=$2
IFS=';' read -r -a objects <<< "$3"

sse3='addsubp[sd]|hadd?p[sd]|hsubp[sd]|lddqu|movddup|movs[hl]dup|fisttp|monitor|mwait'
ssse3='pabs[bwd]|palignr|phadd(s?w|d)|phsub(s?w|d)|pmaddubsw|pmulhrsw|pshufb|psign[bwd]'
sse41='blendv?p[sd]|dpp[sd]|extractps|insertps|movntdqa|mpsadbw|packusdw|pblendvb|pblendw|pcmpeqq|pextr[bdq]|pinsr[bdq]|pmaxs[bd]|pmaxu[wd]|pmins[bd]|pminu[wd]|pmov[sz]x[bwd][wdq]|pmuldq|pmulld|ptest|round[ps][sd]|phminposuw'
later='pcmpgtq|crc32|pcmp[ei]str[im]|popcnt|v[a-z0-9]+|[a-z0-9]*fmadd|[a-z0-9]*fmsub|ymm|zmm'
anysimd='%xmm|%mm[0-7]'

fail=0
check() {  # object, forbidden regex, what
  local hits
  hits=$("$objdump" -d --no-show-raw-insn "$1" | awk -F'\t' 'NF >= 2 {print $2}' | grep -E -w "^($2)" | sort -u | head -5 || true)
  if [ -n "$hits" ]; then
    echo "$(basename "$1"): $3: $(echo $hits)"
    fail=1
  fi
}
checkreg() {
  local hits
  hits=$("$objdump" -d --no-show-raw-insn "$1" | awk -F'\t' 'NF >= 2 {print $2}' | grep -E "$2" | sort -u | head -5 || true)
  if [ -n "$hits" ]; then
    echo "$(basename "$1"): $3: $(echo $hits)"
    fail=1
  fi
}

# 32-bit: a function that uses an aligned SIMD access on its own frame must
# realign that frame first, since Windows callers keep only 4-byte alignment.
checkframes() {
  local hits
  hits=$("$objdump" -d --no-show-raw-insn "$1" | awk '
    /^[0-9a-f]+ <.*>:$/ { if (bad != "" && !realigned) print fn ": " bad; fn = $2; bad = ""; realigned = 0; next }
    /and +\$0xfffffff0,%esp/ { realigned = 1 }
    /(movaps|movapd|movdqa|movntps|movntdq)[^,]*\(%e[bs]p\)|(movaps|movapd|movdqa)[ \t]+%xmm[0-7],-?(0x[0-9a-f]+)?\(%e[bs]p\)/ { if (bad == "") bad = $0 }
    END { if (bad != "" && !realigned) print fn ": " bad }' | head -5)
  if [ -n "$hits" ]; then
    echo "$(basename "$1"): aligned frame access without realignment: $hits"
    fail=1
  fi
}

# No object runs code before detection (a dynamic initialiser would run on
# any processor), and none shares an inline or template copy with another
# object (the linker would keep one of them, compiled for whichever path).
nm=${objdump%objdump}nm
checklinkage() {
  if "$objdump" -h "$1" | grep -q -E '\.(init_array|ctors)'; then
    echo "$(basename "$1"): dynamic initialiser"
    fail=1
  fi
  local weak
  # ELF marks such copies weak; PE puts each in a COMDAT section .text$name.
  weak=$("$nm" "$1" | awk '$(NF-1) ~ /^[WVu]$/ || $NF ~ /^\.text\$/ {print $NF}' | head -3)
  if [ -n "$weak" ]; then
    echo "$(basename "$1"): symbols the linker may merge across objects: $(echo $weak)"
    fail=1
  fi
}

count=0
for obj in "${objects[@]}"; do
  name=$(basename "$obj")
  name=${name%%.*}
  case "$name" in
    *_sse41) forbid="$later" ;;
    *_ssse3) forbid="$sse41|$later" ;;
    *_sse3) forbid="$ssse3|$sse41|$later" ;;
    *_sse2) forbid="$sse3|$ssse3|$sse41|$later" ;;
    *)
      forbid="$sse3|$ssse3|$sse41|$later"
      [ "$bits" = 32 ] && checkreg "$obj" "$anysimd" "SIMD register in generic code"
      ;;
  esac
  check "$obj" "$forbid" "instruction beyond its path"
  [ "$bits" = 32 ] && checkframes "$obj"
  checklinkage "$obj"
  count=$((count + 1))
done
[ "$fail" = 0 ] && echo "instruction sets clean in $count objects"
exit $fail
