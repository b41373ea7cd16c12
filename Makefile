# make run   - installs what is missing, builds, starts the program
# make test  - installs what is missing, builds, runs every test (GUI tests offscreen),
#              then runs them all again in an Italian locale
# make check-sanitizers - the drawing database's and the host window's tests built
#              with AddressSanitizer and UBSan, then with ThreadSanitizer, and run

BUILD ?= build
JOBS ?= $(shell nproc)

PACKAGES := build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev libxlsxwriter-dev libzip-dev libpugixml-dev \
  python3 python3-ezdxf python3-openpyxl python3-docx fonts-dejavu-core locales poppler-utils \
  xvfb xdotool

# The tests run a second time in an Italian session (decimal comma in the C library).
LOCALE_IT := it_IT.UTF-8

# The README's pictures: the road designer's session run again, its pictures copied.
DOCS_PICTURES := 06-pagina-3 08-deflessione-totale 09-fine 20-computo

# The programs whose threads and memory the sanitizers watch, and how.
SANITIZED := test_cad test_hostwin
SANITIZED_LABELS := ^(test_cad|test_hostwin)$$
SAN_FLAGS_asan := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SAN_FLAGS_tsan := -fsanitize=thread
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:handle_sigbus=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TSAN_OPTIONS=halt_on_error=1:handle_sigbus=0:die_after_fork=0:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan.supp

.PHONY: all deps configure build test run bench docs clean check-sanitizers sanitized

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing || \
	  { $$SUDO apt-get update && $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; }; \
	fi
	@if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then \
	  echo "Generating $(LOCALE_IT)"; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi; \
	  $$SUDO sed -i 's/^# *\($(LOCALE_IT) UTF-8\)/\1/' /etc/locale.gen; \
	  grep -q '^$(LOCALE_IT) UTF-8' /etc/locale.gen || echo '$(LOCALE_IT) UTF-8' | $$SUDO tee -a /etc/locale.gen >/dev/null; \
	  $$SUDO locale-gen; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && LANG=$(LOCALE_IT) LC_ALL=$(LOCALE_IT) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS)

check-sanitizers: deps
	$(MAKE) --no-print-directory sanitized SAN=asan
	$(MAKE) --no-print-directory sanitized SAN=tsan

# One sanitizer's build of those programs, run as `make test` runs them.
sanitized:
	cmake -S . -B $(BUILD)-$(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS_$(SAN))" -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS_$(SAN))" \
	  -DANULO_TEST_TIMEOUT=900
	$(SAN_ENV) cmake --build $(BUILD)-$(SAN) -j $(JOBS) --target $(SANITIZED)
	cd $(BUILD)-$(SAN) && $(SAN_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS) -L '$(SANITIZED_LABELS)'
	cd $(BUILD)-$(SAN) && $(SAN_ENV) LANG=$(LOCALE_IT) LC_ALL=$(LOCALE_IT) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS) -L '$(SANITIZED_LABELS)'

run: build
	"$(BUILD)/AnuloCAD/AnuloCAD 2014"

bench: build
	@for b in $(BUILD)/bench/*; do echo "== $$b"; $$b; done

docs: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ./test_sessione --gtest_filter='Sessione.*'
	mkdir -p docs
	for p in $(DOCS_PICTURES); do cp "$(BUILD)/artifacts/sessione/$$p.png" docs/; done

clean:
	rm -rf $(BUILD)
