#!/usr/bin/env bash
# Fuzzes the readers of untrusted input with libFuzzer: the message-frame
# reader, the INI reader, the command-line splitter and lumoenc's option
# parser. Needs clang (Debian's clang package); the normal build does not.
#   bash scripts/fuzz.sh [seconds per target, default 60] [target...]
# Findings are written to build-fuzz/findings/<target>/; the seed corpus in
# fuzz/corpus/ is copied, never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(frames ini commandline lumoenc)

cxx=${CXX_FUZZ:-clang++}
command -v "$cxx" >/dev/null || { echo "fuzz.sh: $cxx not found (apt-get install clang)" >&2; exit 1; }
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)

build() {
    local name=$1
    shift
    "$cxx" "${flags[@]}" -o "$out/$name" "$@"
}

for target in "${targets[@]}"; do
    case $target in
        frames) build frames fuzz/FrameReaderFuzzer.cpp platform/user/MessageFrames.cpp ;;
        ini) build ini fuzz/IniFileFuzzer.cpp platform/kernel/IniFile.cpp platform/kernel/AtomicFile.cpp ;;
        commandline) build commandline fuzz/CommandLineFuzzer.cpp platform/kernel/CommandLine.cpp ;;
        lumoenc)
            # shellcheck disable=SC2046
            build lumoenc fuzz/EncoderArgumentsFuzzer.cpp encoder/ArgumentParser.cpp encoder/EncoderOptions.cpp \
                encoder/FFmpegHandles.cpp $(pkg-config --cflags --libs libavformat libavcodec libavfilter libavutil) ;;
        *) echo "fuzz.sh: unknown target $target (frames, ini, commandline, lumoenc)" >&2; exit 2 ;;
    esac
    corpus="$out/corpus/$target"
    findings="$out/findings/$target"
    mkdir -p "$corpus" "$findings"
    cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    echo "== $target: $seconds s"
    "$out/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
        -timeout=10 -rss_limit_mb=2048 "$corpus" 2>&1 | grep -E "^(stat::|#[0-9]+.*DONE|==[0-9]+==ERROR|SUMMARY)" || true
    if ls "$findings"/* >/dev/null 2>&1; then
        echo "   findings: $(ls "$findings")"
    fi
done
