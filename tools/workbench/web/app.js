// The web view's script: places the controls, sends what the user does to the server as
// actions, shows the dialogs the module asks while an action runs, and offers the browser
// window's size to the page as a host window would.
'use strict';

(function () {
  const TWIPS_PER_PIXEL = 15;
  const tokenMeta = document.querySelector('meta[name="platefin-token"]');
  const token = tokenMeta ? tokenMeta.content : '';
  const page = document.body.dataset.page;
  const view = document.getElementById('view');
  const side = document.getElementById('side');
  const dev = document.getElementById('dev');
  const devBody = document.getElementById('dev-body');
  const dialog = document.getElementById('dialog');
  const banner = document.getElementById('banner');
  let pending = 0;
  let waitingDialog = null;  // the id of the dialog shown, while it waits for its answer

  // The server's policy allows no inline style: the places come as data attributes.
  function place(root) {
    root.querySelectorAll('[data-x]').forEach((el) => {
      el.style.left = el.dataset.x + 'px';
      el.style.top = el.dataset.y + 'px';
      el.style.width = el.dataset.w + 'px';
      el.style.height = el.dataset.h + 'px';
    });
    // A table kept to its rows is at least as tall as reckoned, and grows, up to its room, by
    // the lines its headings wrap to.
    root.querySelectorAll('[data-room]').forEach((el) => {
      el.style.height = 'auto';
      el.style.minHeight = el.dataset.h + 'px';
      el.style.maxHeight = el.dataset.room + 'px';
    });
    root.querySelectorAll('.surface').forEach((el) => {
      el.style.width = el.dataset.w + 'px';
      el.style.height = el.dataset.h + 'px';
    });
    root.querySelectorAll('[data-cw]').forEach((el) => {
      el.style.flexBasis = el.dataset.cw + 'px';
    });
    root.querySelectorAll('[data-z]').forEach((el) => {
      // A refused field lies above its neighbours, so its note can be read.
      el.style.zIndex = el.classList.contains('refused') ? '1000' : String(Number(el.dataset.z) + 1);
    });
    root.querySelectorAll('.ctl.label, .ctl .caption, .ctl.button').forEach(fitText);
  }

  // The desktop draws captions (of labels, fields and buttons) in a narrower face than the
  // browser does, so a caption laid out to fit its box there may not fit here. It is drawn
  // smaller, down to 10 pixels, a label's wrapped at its spaces where the box has room for two
  // lines, as a desktop label wraps. One that does not fit even so keeps its size and is cut.
  const MIN_CAPTION_PX = 10;
  function fitText(el) {
    const overflows = () =>
      el.scrollWidth > el.clientWidth + 0.5 || el.scrollHeight > el.clientHeight + 0.5;
    if (!el.textContent || !overflows()) return;
    const label = el.classList.contains('label');
    for (let size = parseFloat(getComputedStyle(el).fontSize) - 0.5; size >= MIN_CAPTION_PX;
      size -= 0.5) {
      el.style.fontSize = size + 'px';
      el.classList.toggle('wrap', label && el.clientHeight >= 2.2 * size);
      if (!overflows()) return;
    }
    el.style.fontSize = '';
    el.classList.remove('wrap');
  }

  // A failure stays in view until the user dismisses it.
  function showError(text) {
    if (!banner) {
      let box = document.getElementById('error');
      if (!box) {
        box = document.createElement('p');
        box.id = 'error';
        document.body.insertBefore(box, document.body.firstChild);
      }
      box.textContent = text;
      return;
    }
    banner.querySelector('.message').textContent = text;
    banner.hidden = false;
  }

  // What identifies a control's element across a redraw of the page.
  function keyOf(el) {
    if (!el || !el.dataset || !view || !view.contains(el)) return null;
    const key = {};
    for (const name of ['control', 'act', 'index', 'value', 'row']) {
      if (el.dataset[name] !== undefined) key[name] = el.dataset[name];
    }
    return Object.keys(key).length ? key : null;
  }

  function findByKey(key) {
    if (!key) return null;
    const selector = Object.entries(key).map(([name, value]) =>
      '[data-' + name + '="' + CSS.escape(value) + '"]').join('');
    return view.querySelector(selector);
  }

  function markFailed(control, message) {
    if (!control) return;
    view.querySelectorAll('[data-control="' + CSS.escape(control) + '"]').forEach((el) => {
      el.classList.add('failed');
      if (el.matches('input, select')) {
        el.setAttribute('aria-invalid', 'true');
        el.title = message;
      }
    });
  }

  // Draws the page the server sent, keeping the keyboard's place: the element that had the
  // focus (or took it while the action ran) has it again.
  function draw(answer, control) {
    const active = document.activeElement;
    const focusKey = keyOf(active);
    const selection = active && 'selectionStart' in active ?
      [active.selectionStart, active.selectionEnd] : null;
    // What the user is typing into the field that has the focus outlives the redraw.
    const typing = active && active.matches && active.matches('input[type="text"]') &&
      active.value !== active.defaultValue ? active.value : null;
    view.innerHTML = answer.html;
    delete view.dataset.open;
    place(view);
    if (answer.side !== undefined && devBody) devBody.innerHTML = answer.side;
    if (answer.tab !== undefined) {
      const url = new URL(window.location.href);
      if (url.searchParams.get('tab') !== String(answer.tab)) {
        url.searchParams.set('tab', String(answer.tab));
        window.history.replaceState(null, '', url);
      }
    }
    if (answer.error) {
      showError(answer.error);
      markFailed(control, answer.error);
    }
    // An entry the case refused stays in its field, marked: the user corrects it there.
    const refused = answer.refusal ? view.querySelector('[aria-invalid="true"]') : null;
    if (refused) {
      refused.focus();
      if (refused.select) refused.select();
      return;
    }
    const again = findByKey(focusKey);
    if (again && typing !== null && 'value' in again) again.value = typing;
    if (again) {
      again.focus({preventScroll: true});
      if (selection && 'setSelectionRange' in again) {
        try {
          again.setSelectionRange(selection[0], selection[1]);
        } catch (e) {
          // not a text field
        }
      }
    }
  }

  // Shows a dialog the module asked for and gives the user's answer.
  function ask(d) {
    return new Promise((resolve) => {
      if (!dialog) {
        resolve({answer: 'Cancel'});
        return;
      }
      dialog.replaceChildren();
      dialog.className = 'dialog ' + (d.kind || '') + (d.icon ? ' ' + d.icon : '');
      const heading = document.createElement('h2');
      heading.textContent = d.title || 'PlateFin';
      dialog.appendChild(heading);
      let input = null;
      if (d.kind === 'file') {
        const label = document.createElement('label');
        label.textContent = 'File name';
        input = document.createElement('input');
        input.type = 'text';
        input.id = 'dialog-file';
        input.size = 50;
        label.htmlFor = input.id;
        const filter = document.createElement('p');
        filter.className = 'filter';
        filter.textContent = 'Files: ' + (d.filter || 'all') +
          (d.defaultExt ? ' (default extension ' + d.defaultExt + ')' : '');
        dialog.append(filter, label, input);
      } else {
        const text = document.createElement('p');
        text.className = 'text';
        text.textContent = d.text || '';
        dialog.appendChild(text);
      }
      const buttons = document.createElement('div');
      buttons.className = 'buttons';
      let done = false;
      const finish = (answer) => {
        if (done) return;
        done = true;
        if (dialog.open) dialog.close();
        resolve({answer: answer, file: input ? input.value : ''});
      };
      for (const name of d.buttons || ['OK']) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = name;
        button.dataset.answer = name;
        button.addEventListener('click', () => finish(name));
        buttons.appendChild(button);
      }
      dialog.appendChild(buttons);
      dialog.oncancel = (event) => {
        event.preventDefault();
        finish((d.buttons || []).includes('Cancel') ? 'Cancel' : 'OK');
      };
      if (input) {
        input.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') finish('OK');
        });
      }
      dialog.showModal();
      (input || buttons.querySelector('button')).focus();
    });
  }

  // What a refusing answer says in words (its page's paragraphs), or null when it is an answer.
  async function refusalOf(response) {
    const type = response.headers.get('Content-Type') || '';
    if (response.ok && type.startsWith('application/json')) return null;
    const doc = new DOMParser().parseFromString(await response.text(), 'text/html');
    return doc.body ?
      Array.from(doc.body.querySelectorAll('p')).map((p) => p.textContent.trim())
          .filter((t) => t && t !== 'All pages').join(' ') : '';
  }

  async function post(body) {
    const response = await fetch('/action', {
      method: 'POST',
      headers: {'Content-Type': 'application/json'},
      credentials: 'same-origin',
      body: JSON.stringify(body),
    });
    const message = await refusalOf(response);
    if (message !== null) {
      throw new Error('The server refused the action (' + response.status + '): ' + message);
    }
    return response.json();
  }

  async function act(body, control) {
    body.token = token;
    body.page = page;
    body.side = Boolean(dev && dev.open);
    pending += 1;
    document.body.dataset.busy = 'true';
    try {
      let answer = await post(body);
      // The action stops at each dialog the module shows until the user answers it.
      while (answer.dialog) {
        waitingDialog = answer.dialog.id;
        document.body.dataset.dialog = 'open';
        const reply = await ask(answer.dialog);
        delete document.body.dataset.dialog;
        answer = await post({token: token, page: page, do: 'reply', dialog: waitingDialog,
          answer: reply.answer, file: reply.file || '', side: Boolean(dev && dev.open)});
        waitingDialog = null;
      }
      draw(answer, control);
    } catch (e) {
      waitingDialog = null;
      showError(e.message || ('The server did not answer: ' + e));
      markFailed(control, e.message || String(e));
    } finally {
      pending -= 1;
      if (pending === 0) delete document.body.dataset.busy;
      document.body.dataset.actions = String(Number(document.body.dataset.actions || 0) + 1);
    }
  }

  function user(el, action, value) {
    const body = {do: 'user', control: el.dataset.control, action: action};
    if (value !== undefined) body.value = value;
    return act(body, el.dataset.control);
  }

  function enter(el) {
    if (el.dataset.act === 'enter') {
      user(el, 'enter', el.value);
    } else if (el.dataset.act === 'cell') {
      // A drop-down cell of an enumeration sends its entry's value, an edit cell its text.
      act({
        do: 'cell', control: el.dataset.control, item: el.dataset.item, name: el.dataset.name,
        index: el.dataset.index.split(',').map(Number),
        value: el.dataset.json ? JSON.parse(el.value) : el.value,
      }, el.dataset.control);
    }
  }

  if (banner) {
    banner.querySelector('.dismiss').addEventListener('click', () => {
      banner.hidden = true;
    });
  }

  document.addEventListener('click', (event) => {
    const el = event.target.closest('[data-act], [data-side], tr[data-row]');
    if (!el || el.disabled) return;
    if (el.dataset.side === 'reopen') {
      // A page opened again starts at its own size, until the window offers it one.
      act({do: 'reopen'}).then(() => {
        delete document.body.dataset.offered;
        offerSize();
      });
    } else if (el.dataset.act === 'clickTab') {
      user(el, 'clickTab', Number(el.dataset.value));
    } else if (el.dataset.act === 'click') {
      user(el, 'click');
    } else if (el.dataset.act === 'toggle') {
      user(el, 'toggle', el.checked ? 1 : 0);
    } else if (el.matches('tr[data-row]')) {
      selectRow(el);
    }
  });

  // A grid's row is selected when the user clicks it or moves into one of its cells.
  function selectRow(row) {
    const grid = row.closest('.ctl.grid[data-control]');
    if (!grid || row.classList.contains('active') || grid.classList.contains('disabled')) return;
    view.querySelectorAll('.ctl.grid tr.active').forEach((r) => {
      if (r.closest('.ctl.grid') === grid) r.classList.remove('active');
    });
    row.classList.add('active');
    act({do: 'user', control: grid.dataset.control, action: 'rowSelected',
      value: Number(row.dataset.row)}, grid.dataset.control);
  }

  document.addEventListener('focusin', (event) => {
    const row = event.target.closest && event.target.closest('tr[data-row]');
    if (row && view && view.contains(row)) selectRow(row);
  });

  document.addEventListener('change', (event) => {
    const el = event.target;
    if (!el.dataset || !el.dataset.act) return;
    if (el.dataset.act === 'select') {
      user(el, 'select', JSON.parse(el.value));
    } else if (el.dataset.committed === el.value) {
      delete el.dataset.committed;  // Enter sent it already
    } else {
      enter(el);
    }
  });

  document.addEventListener('keydown', (event) => {
    const el = event.target;
    if (!el.dataset) return;
    // Enter commits a field, as in the host's forms.
    if (event.key === 'Enter' && (el.dataset.act === 'enter' || el.dataset.act === 'cell')) {
      event.preventDefault();
      el.dataset.committed = el.value;
      enter(el);
      return;
    }
    // The arrow keys move along the tab strip and show the tab reached.
    if (el.dataset.act === 'clickTab' && ['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(
        event.key)) {
      const tabs = Array.from(el.parentElement.querySelectorAll('[data-act="clickTab"]'))
          .filter((t) => !t.disabled);
      const at = tabs.indexOf(el);
      let next = at;
      if (event.key === 'ArrowLeft') next = (at - 1 + tabs.length) % tabs.length;
      if (event.key === 'ArrowRight') next = (at + 1) % tabs.length;
      if (event.key === 'Home') next = 0;
      if (event.key === 'End') next = tabs.length - 1;
      event.preventDefault();
      if (next !== at && tabs[next]) {
        tabs[next].focus();
        user(tabs[next], 'clickTab', Number(tabs[next].dataset.value));
      }
    }
  });

  // Another case, read here from the file the user picks: only its text goes to the server,
  // never a path. A refused case is shown in words and the open one stays.
  async function caseAction(body) {
    body.token = token;
    document.body.dataset.busy = 'true';
    try {
      const response = await fetch('/case', {
        method: 'POST',
        headers: {'Content-Type': 'application/json'},
        credentials: 'same-origin',
        body: JSON.stringify(body),
      });
      const message = await refusalOf(response);
      if (message !== null) {
        throw new Error(message || ('The server refused the case (' + response.status + ')'));
      }
      const answer = await response.json();
      window.location.assign(answer.location || '/');
    } catch (e) {
      showError(e.message || ('The server did not answer: ' + e));
    } finally {
      delete document.body.dataset.busy;
    }
  }
  const openCase = document.getElementById('open-case');
  if (openCase) {
    openCase.addEventListener('change', async () => {
      const file = openCase.files && openCase.files[0];
      if (!file) return;
      const text = await file.text();
      openCase.value = '';
      await caseAction({do: 'open', name: file.name, text: text});
    });
  }
  const resetCase = document.getElementById('reset-case');
  if (resetCase) resetCase.addEventListener('click', () => caseAction({do: 'reset'}));

  // The developer panel is filled when it is opened, and kept up to date while it is.
  if (dev) {
    // The panel takes its room from the page: the page is offered the size left.
    dev.addEventListener('toggle', async () => {
      if (!page) return;
      document.body.dataset.ready = 'false';
      if (dev.open) {
        const response = await fetch('/page/' + encodeURIComponent(page) + '/side');
        if (response.ok) devBody.innerHTML = await response.text();
      }
      await offerSize();
      dev.dataset.shown = String(dev.open);
      document.body.dataset.ready = 'true';
    });
  }

  // A page closed or left while a dialog waits cancels the dialog.
  window.addEventListener('pagehide', () => {
    if (waitingDialog === null) return;
    fetch('/action', {
      method: 'POST', keepalive: true, headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({token: token, page: page, do: 'reply', dialog: waitingDialog,
        answer: 'Cancel'}),
    });
  });

  // The window's size, less the side panel, is what a host window would offer the page.
  function offerSize() {
    if (!view || !page) return Promise.resolve();
    const rect = view.getBoundingClientRect();
    const right = side ? side.getBoundingClientRect().left : window.innerWidth;
    const w = Math.max(0, Math.round((right - rect.left - 12) * TWIPS_PER_PIXEL));
    const h = Math.max(0, Math.round((window.innerHeight - rect.top - 12) * TWIPS_PER_PIXEL));
    const offered = w + ',' + h;
    if (document.body.dataset.offered === offered) return Promise.resolve();
    document.body.dataset.offered = offered;
    return act({do: 'resize', width: w, height: h});
  }

  let timer = null;
  window.addEventListener('resize', () => {
    clearTimeout(timer);
    timer = setTimeout(offerSize, 200);
  });

  if (view) {
    place(view);
    let opened = Promise.resolve();
    if (view.dataset.open) {
      // A GET changes nothing: the page (and the tab in the address) is opened as an action.
      const body = {do: 'open'};
      if (view.dataset.tab !== undefined) body.tab = Number(view.dataset.tab);
      opened = act(body);
    }
    opened.then(offerSize).then(() => {
      document.body.dataset.ready = 'true';
    });
  }
})();
