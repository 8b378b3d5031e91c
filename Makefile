# The README's two commands: `make run` and `make test`. Build folders live under build/.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GEN := -G Ninja

.PHONY: deps run release test debug bench asan tsan fuzz format clean

deps:
	@bash scripts/install-deps.sh

release: deps
	$(CMAKE) -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_TESTS=OFF
	$(CMAKE) --build build/release -j $(JOBS)

run: release
	./build/release/apps/kalvora --help
	./build/release/apps/kalvora --info samples

debug: deps
	$(CMAKE) -S . -B build/debug $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build build/debug -j $(JOBS)

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

bench: deps
	$(CMAKE) -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DKALVORA_TESTS=OFF -DKALVORA_GUI=OFF -DKALVORA_BENCH=ON
	$(CMAKE) --build build/bench -j $(JOBS)

# Core tests with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	$(CMAKE) -S . -B build/asan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DKALVORA_GUI=OFF -DKALVORA_SANITIZE=address
	$(CMAKE) --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

tsan: deps
	$(CMAKE) -S . -B build/tsan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DKALVORA_GUI=OFF -DKALVORA_SANITIZE=thread
	$(CMAKE) --build build/tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVORA_GUI=OFF \
	  -DKALVORA_TESTS=OFF -DKALVORA_FUZZ=ON -DKALVORA_SANITIZE=address
	$(CMAKE) --build build/fuzz -j $(JOBS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
