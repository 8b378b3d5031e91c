# The README's two commands: `make run` and `make test`. Build folders live under build/.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GEN := -G Ninja

.PHONY: deps run release package art test debug screenshots bench bench-compare gui-feel asan tsan tsan-ci fuzz fuzz-ci format format-check codepage-check clean

deps:
	@bash scripts/install-deps.sh

release: deps
	$(CMAKE) -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_TESTS=OFF
	$(CMAKE) --build build/release -j $(JOBS)

run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/release/apps/kalvora; else \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the headless demo runs instead"; \
	  ./build/release/apps/kalvora --help && ./build/release/apps/kalvora --info samples; fi

# A Debian package (build/release/kalvora_*.deb) of the Release build; see README, "Installing".
package: deps
	$(CMAKE) -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	$(CMAKE) --build build/release -j $(JOBS) --target package

# The icon and splash pictures drawn again from their description in dist/art/RenderArt.cpp.
art: debug
	$(CMAKE) --build build/debug -j $(JOBS) --target kalvora_render_art
	QT_QPA_PLATFORM=offscreen ./build/debug/dist/kalvora_render_art dist gui/frame/splash

debug: deps
	$(CMAKE) -S . -B build/debug $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build build/debug -j $(JOBS)

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

# Every window as PNG in build/screenshots/, in several languages, on the offscreen platform.
screenshots: debug
	$(CMAKE) --build build/debug -j $(JOBS) --target kalvora_screenshots
	QT_QPA_PLATFORM=offscreen:configfile=tests/gui/offscreen-screen.json ./build/debug/tests/gui/kalvora_screenshots build/screenshots samples

BENCH_CONFIGURE = $(CMAKE) -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_TESTS=OFF -DKALVORA_GUI=OFF -DKALVORA_BENCH=ON

bench: deps
	$(BENCH_CONFIGURE)
	$(CMAKE) --build build/bench -j $(JOBS)

# The program beside cp and other tools, one table of ratios (bench/README.md); the corpus is made
# in $$CORPUS when missing. Takes minutes, so neither the tests nor CI run it.
bench-compare: deps
	$(BENCH_CONFIGURE)
	$(CMAKE) --build build/bench -j $(JOBS) --target kalvora
	bash bench/compare.sh

# The main window's speed and feel (Release, with the window): runs against the batch run, event-loop
# gaps, time to the first paint; its files are made in the temporary folder and removed again.
gui-feel: deps
	$(CMAKE) -S . -B build/gui-feel $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_GUI=ON -DKALVORA_BENCH=ON
	$(CMAKE) --build build/gui-feel -j $(JOBS) --target kalvora_gui_feel
	QT_QPA_PLATFORM=offscreen ./build/gui-feel/bench/gui/kalvora_gui_feel

# Core tests with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	$(CMAKE) -S . -B build/asan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DKALVORA_GUI=OFF -DKALVORA_SANITIZE=address
	$(CMAKE) --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

TSAN_CONFIGURE = $(CMAKE) -S . -B build/tsan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DKALVORA_GUI=OFF -DKALVORA_SANITIZE=thread

tsan: deps
	$(TSAN_CONFIGURE)
	$(CMAKE) --build build/tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer on what runs threads: the list and its readers, the background task, the
# conversion run and the batch mode (a TSan report makes the program's exit status fail). Two batch
# tests about full disks and deleted sources are left out: under TSan they take over a minute and
# run the same batch path as the ones kept.
TSAN_CI_TESTS = ^(filelist|common|app)\.
TSAN_CI_SKIP = ^app\.BatchReliabilityTest\.(AFullDisk|ASourceIsDeleted)
tsan-ci: deps
	$(TSAN_CONFIGURE)
	$(CMAKE) --build build/tsan -j $(JOBS) --target filelist_tests common_tests app_tests
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_CI_TESTS)' -E '$(TSAN_CI_SKIP)'

FUZZ_CONFIGURE = CC=clang CXX=clang++ $(CMAKE) -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVORA_GUI=OFF -DKALVORA_TESTS=OFF -DKALVORA_FUZZ=ON -DKALVORA_SANITIZE=address
FUZZ_TARGETS = $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
FUZZ_SECONDS ?= 60

fuzz: deps
	$(FUZZ_CONFIGURE)
	$(CMAKE) --build build/fuzz -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS on a scratch copy of its corpus; fails on any finding.
fuzz-ci: deps
	$(FUZZ_CONFIGURE)
	$(CMAKE) --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	bash scripts/fuzz-ci.sh build/fuzz $(FUZZ_SECONDS) $(JOBS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Names every file that `make format` would change, and fails when there is one. The list is
# taken first, so a git that cannot read the clone fails the check instead of passing it empty.
format-check: deps
	@files=$$(git ls-files '*.h' '*.cpp') && [ -n "$$files" ] && clang-format --dry-run -Werror --ferror-limit=1 $$files

codepage-check: deps
	bash scripts/check-codepage-tables.sh

clean:
	rm -rf build
