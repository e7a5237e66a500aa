# One-command entry points over CMake. Every target first installs missing
# Debian packages (scripts/install-deps), then configures and builds.

BUILD       ?= build
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD  ?= build-fuzz
DEB_BUILD   ?= build-deb
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
# Where `make install` puts the game (DESTDIR, when given, is put before it).
PREFIX      ?= /usr/local

CMAKE_GEN := -G Ninja

.PHONY: all deps build run install uninstall deb server test test-debug test-asan bench bench-server fuzz clean format

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVIK_WERROR=ON \
		-DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tolvik

# The game in PREFIX/games, the tool in PREFIX/bin, the resources in PREFIX/share/tolvik, the
# desktop entry, icons, metadata and manual pages (docs/installing.md): the install
# component "game" (the score server is the component "server"). The list of what went where
# is kept for `make uninstall`.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --component game
	cp $(BUILD)/install_manifest_game.txt $(BUILD)/installed-files.txt

# Removes what the last `make install` put in place (give it the same DESTDIR), then the
# folders of the game's own that are left empty.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "uninstall: nothing was installed from $(BUILD)" >&2; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do rm -f -- "$(DESTDIR)$$file"; done < $(BUILD)/installed-files.txt
	@for folder in "$(DESTDIR)$(PREFIX)/share/tolvik" "$(DESTDIR)$(PREFIX)/share/doc/tolvik"; do \
		[ ! -d "$$folder" ] || find "$$folder" -depth -type d -empty -delete; done
	rm -f $(BUILD)/installed-files.txt

# The Debian packages tolvik and tolvik-server (docs/packaging.md), in $(DEB_BUILD)/: a build of
# their own for the prefix /usr with Debian's hardening flags (dpkg-buildflags), without the
# tests, packed by CPack and checked by lintian (which fails on an error; the warnings that
# remain are explained in docs/packaging.md).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	cmake -S . -B $(DEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVIK_WERROR=ON \
		-DTOLVIK_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
		-DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack
	lintian --fail-on error $(DEB_BUILD)/tolvik_*.deb $(DEB_BUILD)/tolvik-server_*.deb
	@ls $(DEB_BUILD)/*.deb

# The score server on 127.0.0.1:8080 with its SQLite file in the player-data folder.
server: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVIK_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target tolvik-server
	./$(BUILD)/tolvik-server --listen 127.0.0.1:8080

test: test-debug test-asan

test-debug: build
	ctest --test-dir $(BUILD) -j $(JOBS) --timeout 600 --output-on-failure

test-asan: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
		-DTOLVIK_WERROR=ON -DTOLVIK_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --timeout 600 --output-on-failure

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTOLVIK_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target tolvik_bench
	@# The display benchmarks need an X server: without one, a virtual one runs them.
	@if [ -n "$$DISPLAY" ]; then ./$(BENCH_BUILD)/tolvik_bench; \
	else xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BENCH_BUILD)/tolvik_bench; fi

# Requests per second and latencies of the score server (wrk) on 1 million stored
# scores, beside nginx serving a static file (both keep-alive), with the ratio of each.
bench-server: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTOLVIK_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target tolvik-server tolvik_server_fill
	tools/server-bench.sh $(BENCH_BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTOLVIK_LIBFUZZER=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
		name=$${f##*/fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			$(FUZZ_BUILD)/corpus/$$name tests/fuzz/corpus/$$name; \
	done

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
