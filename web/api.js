// The window's routes on the local server. The token of this run comes in the
// page's address once; it is kept for the tab and sent with every request.
const TOKEN_KEY = 'kel-prefs-token';

function readToken() {
  const params = new URLSearchParams(location.search);
  const fromAddress = params.get('token');
  if (fromAddress) {
    sessionStorage.setItem(TOKEN_KEY, fromAddress);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem(TOKEN_KEY) || '';
}

const token = readToken();
let queue = Promise.resolve();

async function send(route, body) {
  const response = await fetch(`/api/${route}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'X-KEL-Token': token, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${route}: the server answered ${response.status} ${await response.text()}`);
  return response.json();
}

// Beside the queue: the question a waiting action raised, and its answer.
export const ask = (route, body) => send(route, body);

// Actions reach the window one at a time, in the order the user made them.
export function call(route, body) {
  const result = queue.then(() => send(route, body));
  queue = result.catch(() => undefined);
  return result;
}
