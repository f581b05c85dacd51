# Shortcuts for the scripts in scripts/ (the README's commands need nothing but bash).
.PHONY: run test test-sanitize bench format

run:
	bash scripts/run.sh $(ARGS)

test:
	bash scripts/test.sh

test-sanitize:
	bash scripts/test.sh --sanitize

bench:
	bash scripts/setup.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $$(nproc) --target bench_game bench_frames bench_bare_sdl sdl_frame_counter pelmaxo
	bash scripts/bench.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
